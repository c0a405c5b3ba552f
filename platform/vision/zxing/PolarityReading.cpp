#include "platform/vision/zxing/PolarityReading.h"

#include "platform/foundation/CancellationError.h"

#include "platform/vision/zxing/LinearCodeSearch.h"
#include "platform/vision/zxing/LuminancePlane.h"

#include <algorithm>

namespace platform::vision {
namespace {

// The library's thorough search, codes turned a quarter included, but not its downscaled
// layers: it merges their findings with a comparison that aborts the process (an assertion
// left on in Debian's build) when a linear code is found in two layers. The detector makes
// its own smaller copies, and only when nothing was found.
ZXing::DecodeHints readingHints() {
    return ZXing::DecodeHints().setTryHarder(true).setTryRotate(true).setTryDownscale(false);
}

// Matrix codes all at once (the library compares them by place, safely); linear codes one at
// a time on a copy of the plane.
ZXing::Results codesOf(const LuminancePlane& plane, const std::stop_token& stopToken) {
    platform::checkCancellation(stopToken);
    const ZXing::ImageView view(plane.rows.data(), plane.width, plane.height, ZXing::ImageFormat::Lum);
    auto results = ZXing::ReadBarcodes(view, readingHints().setFormats(ZXing::BarcodeFormat::MatrixCodes));
    std::erase_if(results, [](const ZXing::Result& result) { return !result.isValid(); });
    LuminancePlane painted = plane;
    for (auto& result : readLinearCodes(painted, readingHints(), stopToken)) results.push_back(std::move(result));
    return results;
}

// Not the library's operator==, which asserts on linear codes read over several lines.
bool sameCode(const ZXing::Result& a, const ZXing::Result& b) {
    return a.format() == b.format() && a.bytes() == b.bytes() &&
           (ZXing::IsInside(ZXing::Center(b.position()), a.position()) ||
            ZXing::IsInside(ZXing::Center(a.position()), b.position()));
}

}  // namespace

ZXing::Results readBothPolarities(PIX& grey, const std::stop_token& stopToken) {
    auto plane = luminancePlane(grey);
    auto results = codesOf(plane, stopToken);
    invert(plane);
    for (auto& result : codesOf(plane, stopToken)) {
        const auto known = [&](const ZXing::Result& found) { return sameCode(found, result); };
        if (std::none_of(results.begin(), results.end(), known)) results.push_back(std::move(result));
    }
    return results;
}

}  // namespace platform::vision
