#include "platform/vision/tesseract/detail/WordGaps.h"

#include <algorithm>
#include <cstddef>

namespace platform::vision {

namespace {

// The width of a plain space on the line: the middle of the narrowest run of gaps of about
// one width. The median of all of them would not do: on a row of a terminal's columns
// most gaps are several spaces wide, and a gap inside a token is mostly alone on its line.
int spaceWidth(std::vector<int> gaps) {
    std::sort(gaps.begin(), gaps.end());
    for (auto first = gaps.begin(); first != gaps.end(); ++first) {
        if (*first <= 0) continue;
        const auto last = std::upper_bound(first, gaps.end(), static_cast<int>(kSpaceRunWidth * *first));
        if (last - first >= static_cast<std::ptrdiff_t>(kSpacesInARun)) return *(first + (last - first) / 2);
    }
    return 0;
}

}  // namespace

bool dropNarrowSpaces(std::vector<LineWord>& words) {
    std::vector<int> gaps;
    for (std::size_t index = 1; index < words.size(); ++index) {
        if (words[index].spaceBefore) gaps.push_back(words[index].box.left - words[index - 1].box.right);
    }
    if (gaps.size() < kSpacesToMeasure) return false;
    const int space = spaceWidth(std::move(gaps));
    if (space <= 0) return false;
    bool dropped = false;
    for (std::size_t index = 1; index < words.size(); ++index) {
        auto& word = words[index];
        if (word.spaceBefore && words[index - 1].box.right - word.box.left >= kOverlapSpaceShare * space) {
            word.spaceBefore = false;
            dropped = true;
        }
    }
    return dropped;
}

}  // namespace platform::vision
