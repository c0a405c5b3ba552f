#pragma once

namespace platform::desktop {

// Whether this program may read what the screen shows. Main thread.
class ScreenAccess {
public:
    virtual ~ScreenAccess() = default;

    // Tries to read a pixel of the screen; true when that worked.
    virtual bool canCaptureScreen() const = 0;
};

}  // namespace platform::desktop
