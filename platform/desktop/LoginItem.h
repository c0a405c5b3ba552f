#pragma once

namespace platform::desktop {

// Whether the program starts when the user logs in. Main thread.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // What the desktop will do at the next login; false when that cannot be read.
    virtual bool isEnabled() const = 0;
    // Turns starting at login on or off; false when the desktop's state could not be changed
    // (it is then left as it was).
    virtual bool setEnabled(bool enabled) = 0;
};

}  // namespace platform::desktop
