#pragma once

#include "platform/desktop/ScreenAccess.h"

namespace platform::desktop {

// Reads one pixel of the primary screen from the root window. Where the session hands out no
// screen content (no screen, or a display server that refuses the grab) the grab comes back
// empty. Needs the QGuiApplication.
class RootWindowScreenAccess final : public ScreenAccess {
public:
    bool canCaptureScreen() const override;
};

}  // namespace platform::desktop
