#pragma once

namespace platform::desktop {

// Whether a screen reader is running, so that spoken announcements are worth making.
class ScreenReaderStatus {
public:
    virtual ~ScreenReaderStatus() = default;

    // True only when the desktop positively says a screen reader is on; any doubt is false.
    virtual bool isScreenReaderRunning() const = 0;
};

}  // namespace platform::desktop
