#pragma once

#include <QRect>

#include <optional>

namespace platform::desktop {

// The geometry of the main (primary) screen in the virtual desktop, in device-independent
// pixels; absent without a GUI application or a screen. Main thread only.
std::optional<QRect> mainScreenGeometry();

}  // namespace platform::desktop
