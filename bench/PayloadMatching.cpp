/*
 * Compares the payloads a reader reported with those an image carries, as exact strings with
 * repeats. The comparisons rest on tookOne, which uses up a pool entry on a match, so one entry
 * cannot serve twice. matchedPayloads and payloadsBeyond make the same walk but keep opposite
 * halves of it, and tallyPayloads counts what the former returns.
 */
#include "bench/PayloadMatching.h"

#include "bench/SplitText.h"

#include <algorithm>

namespace corvane::bench {
namespace {

// Removes one copy of `payload` from `pool`; false when it holds none.
bool tookOne(std::vector<std::string>& pool, const std::string& payload) {
    const auto found = std::find(pool.begin(), pool.end(), payload);
    if (found == pool.end()) return false;
    pool.erase(found);
    return true;
}

}  // namespace

PayloadTally& PayloadTally::operator+=(const PayloadTally& other) {
    expected += other.expected;
    found += other.found;
    right += other.right;
    return *this;
}

std::vector<std::string> matchedPayloads(const std::vector<std::string>& expected,
                                         const std::vector<std::optional<std::string>>& found) {
    std::vector<std::string> unmatched;
    for (const auto& payload : found) {
        // Codes without a text payload drop out here, though tallyPayloads still counts them as
        // found.
        if (payload) unmatched.push_back(*payload);
    }
    std::vector<std::string> matched;
    for (const auto& payload : expected) {
        // With {a, a} expected and {a} found, the first a empties the pool and the second stays
        // unmatched.
        if (tookOne(unmatched, payload)) matched.push_back(payload);
    }
    return matched;
}

PayloadTally tallyPayloads(const std::vector<std::string>& expected,
                           const std::vector<std::optional<std::string>>& found) {
    return {expected.size(), found.size(), matchedPayloads(expected, found).size()};
}

std::vector<std::string> payloadsBeyond(const std::vector<std::string>& wanted, const std::vector<std::string>& held) {
    // A copy, because tookOne erases what it matches.
    std::vector<std::string> pool = held;
    std::vector<std::string> beyond;
    for (const auto& payload : wanted) {
        if (!tookOne(pool, payload)) beyond.push_back(payload);
    }
    return beyond;
}

std::vector<std::string> payloadLines(std::string_view text) {
    std::vector<std::string> payloads;
    for (auto line : splitText(text, '\n')) {
        // Cutting the "\r" first makes a line that holds nothing else empty, so it is skipped
        // below.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) payloads.emplace_back(line);
    }
    return payloads;
}

}  // namespace corvane::bench
