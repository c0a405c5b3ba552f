#pragma once

#include "bench/BenchmarkImage.h"
#include "bench/ImageMeasurement.h"

#include <optional>
#include <string>

namespace corvane::bench {

// A reading's texts before they are scored.
struct ReadingTexts {
    std::string text;                            // the lines as read
    std::optional<std::string> withLineBreaks;   // through the text layout (our readings only)
    std::optional<std::string> joined;
};

// Fills the error figures of `figures` for `image`: exact, folded and special characters,
// and the laid-out texts where `laysOut` (against the image's running text for the joined
// one, its lines when it has none). A failed reading (`figures.failed`) counts as missing
// everything, at least one error each, even where the image shows no text.
void scoreReading(ReadingFigures& figures, const BenchmarkImage& image, const ReadingTexts& texts, bool laysOut);

}  // namespace corvane::bench
