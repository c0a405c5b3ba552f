#pragma once

#include <QColor>

namespace platform::desktop {

// The contrast ratio of two colours as the accessibility guidelines define it: 1 for the
// same colour, 21 for black on white.
double contrastRatio(const QColor& one, const QColor& other);

// The least contrast of body text against its background.
inline constexpr double kTextContrast = 4.5;

// `colour` where it stands out from `background` by `least`; else the same hue made lighter
// on a dark background, or darker on a light one, just as far as it then does.
QColor readableOn(const QColor& colour, const QColor& background, double least = kTextContrast);

}  // namespace platform::desktop
