#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::bench {

// One reader's count on one image (or summed over several).
struct PayloadTally {
    std::size_t expected = 0;  // payloads the image carries
    std::size_t found = 0;     // codes the reader reported, with or without a text payload
    std::size_t right = 0;     // found payloads exactly equal to an expected one

    PayloadTally& operator+=(const PayloadTally& other);
};

// Each expected payload matches at most one found payload and the other way round, so a
// code reported twice counts once and two equal codes need two readings. A code without
// a text payload matches nothing.
PayloadTally tallyPayloads(const std::vector<std::string>& expected,
                           const std::vector<std::optional<std::string>>& found);

// The expected payloads among the found ones, matched as above, in the expected order.
std::vector<std::string> matchedPayloads(const std::vector<std::string>& expected,
                                         const std::vector<std::optional<std::string>>& found);

// What `wanted` holds beyond `held`, counting repeats: {a, a, b} beyond {a} is {a, b}.
std::vector<std::string> payloadsBeyond(const std::vector<std::string>& wanted, const std::vector<std::string>& held);

// The payloads of a NAME.txt: one a line, "\r\n" endings accepted, empty lines skipped.
std::vector<std::string> payloadLines(std::string_view text);

}  // namespace corvane::bench
