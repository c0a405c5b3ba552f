#pragma once

#include <sys/types.h>

#include <string>

namespace corvane::test {

// An Xvfb server of the test's own, on a display number the server picks (-displayfd), so
// that tests running side by side never race for one. DISPLAY names it while the object
// lives; the server is stopped with the object.
class VirtualDisplay {
public:
    // Throws std::runtime_error when no server could be started.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

}  // namespace corvane::test
