#pragma once

#include <cstdint>
#include <span>

namespace corvane::helpers {

// How many cross-reference slots a PDF reader is asked to set aside for these bytes before
// it reads a single object: the largest of every /Size, the end of every cross-reference
// table section and /Index range, and one past every object number written as "N G obj"
// (what a reader rebuilding a damaged table goes by). Poppler allocates and fills about 40
// bytes a slot on opening, so a 300-byte file claiming 30 million slots costs over a
// gigabyte and seconds before anything can refuse it; this count lets the caller refuse it
// first.
//
// The bytes are scanned as they are, without parsing the document: claims inside compressed
// streams are not seen (poppler does not size its table from those either), and a claim
// anywhere in the file counts, so the answer errs on the large side. Names written with
// #-escapes count like plain ones. Numbers saturate far above any useful limit. Linear in
// the size of the data.
std::int64_t claimedPdfObjectSlots(std::span<const std::uint8_t> pdf);

}  // namespace corvane::helpers
