#include "platform/vision/tesseract/detail/CutOffLines.h"

#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/MedianOf.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::vision {
namespace {

// A run of rows holding ink, bottom exclusive, and how much ink it holds.
struct InkRun {
    int top = 0;
    int bottom = 0;
    long ink = 0;

    int height() const { return bottom - top; }
};

std::vector<InkRun> inkRuns(PIX& binary) {
    std::vector<InkRun> runs;
    NUMA* rows = pixCountPixelsByRow(&binary, nullptr);
    if (rows == nullptr) return runs;
    const int count = numaGetCount(rows);
    for (int row = 0; row < count; ++row) {
        l_int32 ink = 0;
        numaGetIValue(rows, row, &ink);
        if (ink == 0) continue;
        if (runs.empty() || runs.back().bottom != row) runs.push_back({row, row, 0});
        runs.back().bottom = row + 1;
        runs.back().ink += ink;
    }
    numaDestroy(&rows);
    return runs;
}

// Text leaves most of its rows' pixels to the background; a bar or a panel edge does not.
bool looksLikeText(const InkRun& run, int width) {
    return 2 * run.ink < static_cast<long>(run.height()) * width;
}

}  // namespace

bool paintOverCutOffLines(PIX& grey, int background, int darkest) {
    if (pixGetDepth(&grey) != 8 || background - darkest < 16) return false;
    const PixPtr binary(pixThresholdToBinary(&grey, (background + darkest + 1) / 2));
    if (!binary) return false;
    const auto runs = inkRuns(*binary);
    const int height = static_cast<int>(pixGetHeight(&grey));
    const int width = static_cast<int>(pixGetWidth(&grey));
    if (runs.size() < 2) return false;
    const bool topCut = runs.front().top == 0;
    const bool bottomCut = runs.back().bottom == height;
    // The lines that lie wholly inside the capture tell how tall a whole line is.
    std::vector<int> heights;
    for (std::size_t index = topCut ? 1 : 0; index < runs.size() - (bottomCut ? 1 : 0); ++index) {
        heights.push_back(runs[index].height());
    }
    if (heights.empty()) return false;
    const double whole = medianOf(std::move(heights));
    bool painted = false;
    for (const bool top : {true, false}) {
        if (!(top ? topCut : bottomCut)) continue;
        const InkRun& run = top ? runs.front() : runs.back();
        if (run.height() >= kCutOffLineHeightShare * whole || !looksLikeText(run, width)) continue;
        BOX* box = boxCreate(0, run.top, width, run.height());
        pixSetInRectArbitrary(&grey, box, static_cast<l_uint32>(background));
        boxDestroy(&box);
        painted = true;
    }
    return painted;
}

}  // namespace platform::vision
