/*
 * Splits text into views that point into the caller's buffer, which must outlive them.
 */
#include "bench/SplitText.h"

namespace corvane::bench {

std::vector<std::string_view> splitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Pushed even when empty, so the result holds at least one piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace corvane::bench
