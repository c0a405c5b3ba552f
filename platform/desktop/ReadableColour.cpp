/*
 * Measures contrast from the relative luminance of two colours and moves a colour's lightness
 * until it reaches a wanted contrast. Alpha plays no part in the measure.
 */
#include "platform/desktop/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {
namespace {

double relativeLuminance(const QColor& colour) {
    const auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

constexpr int kLightnessSteps = 50;

}  // namespace

double contrastRatio(const QColor& one, const QColor& other) {
    const double first = relativeLuminance(one);
    const double second = relativeLuminance(other);
    // The lighter colour goes on top, so the argument order does not matter; white on black gives
    // 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background, double least) {
    if (contrastRatio(colour, background) >= least) return colour;
    // Picks the end with more room: on mid grey (128, 128, 128) white reaches about 3.9 and black
    // about 5.3, so the colour gets darker.
    const bool lighter = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    const QColor hsl = colour.toHsl();
    const double start = hsl.lightnessF();
    const double end = lighter ? 1.0 : 0.0;
    for (int step = 1; step <= kLightnessSteps; ++step) {
        const double lightness = start + (end - start) * step / kLightnessSteps;
        const QColor candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), static_cast<float>(lightness),
                                                  hsl.alphaF())
                                     .toRgb();
        if (contrastRatio(candidate, background) >= least) return candidate;
    }
    // Reached when no step was enough, as with a `least` above 21; the result may then fall short
    // of it.
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace platform::desktop
