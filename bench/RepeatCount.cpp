/*
 * Parses the --repeat value strictly, accepting it only if the whole text is a number in range.
 */
#include "bench/RepeatCount.h"

#include <charconv>
#include <stdexcept>

namespace corvane::bench {

int parseRepeatCount(const std::string& text) {
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The end check refuses trailing text: "10x" parses as 10 but stops before the x.
    if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > 1000) {
        throw std::invalid_argument("--repeat takes a whole number from 1 to 1000, not " + text);
    }
    return count;
}

}  // namespace corvane::bench
