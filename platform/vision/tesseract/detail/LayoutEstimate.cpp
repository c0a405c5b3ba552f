#include "platform/vision/tesseract/detail/LayoutEstimate.h"

#include "platform/vision/images/PixPtr.h"

namespace platform::vision {
namespace {

// Seconds per million outlines, squared: the full 7680 x 4320 screen of text.
constexpr double kSecondsPerMillionOutlinesSquared = 1200;

std::int64_t components(PIX& binary, int connectivity) {
    l_int32 count = 0;
    if (pixCountConnComp(&binary, connectivity, &count) != 0) return 0;
    return count;
}

}  // namespace

std::int64_t pageOutlines(PIX& binary) {
    if (pixGetDepth(&binary) != 1) return 0;
    // A hole is a patch of paper that the ink around it cuts off from the rest, four ways
    // connected where the ink is eight ways connected; the paper around everything counts
    // once, which changes nothing here.
    const PixPtr paper(pixInvert(nullptr, &binary));
    return components(binary, 8) + (paper ? components(*paper, 4) : 0);
}

std::chrono::duration<double> estimatedLayoutTime(std::int64_t outlines) {
    const double millions = static_cast<double>(outlines) / 1e6;
    return std::chrono::duration<double>(kSecondsPerMillionOutlinesSquared * millions * millions);
}

}  // namespace platform::vision
