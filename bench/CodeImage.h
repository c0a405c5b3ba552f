#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::bench {

// An image the code benchmark reads, with the payloads of the codes it shows.
struct CodeImage {
    std::string name;
    std::vector<std::uint8_t> png;
    std::filesystem::path file;  // where the PNG lies on disk (zbarimg reads it)
    std::vector<std::string> expectedPayloads;  // in no particular order
};

// Images on which we must read every payload, whatever zbarimg reads: the inverted codes
// of a dark theme and the screenshots under fractional display scaling. Known by their
// name: one of its words (split at '-', '_' and '.') is "dark" or "scaled".
bool mustReadEveryPayload(const std::string& name);

}  // namespace corvane::bench
