#pragma once

#include <functional>

namespace platform::desktop {

// Tells when the machine has woken from sleep. Main thread.
class SystemWake {
public:
    virtual ~SystemWake() = default;

    // `observer` runs on the main thread after every wake, for the life of the process.
    virtual void observeWake(std::function<void()> observer) = 0;
};

}  // namespace platform::desktop
