#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <sys/types.h>

namespace corvane::test {

// An Xvfb server of the test's own, 1600x900, on a display number the server picks itself
// (-displayfd), so that tests running side by side never race for one. It never resets:
// Xvfb otherwise starts afresh whenever its last client leaves, which drops the monitors
// and whatever a test set up. It needs no Qt application, so it can come before the
// QApplication that connects to it. Stopped with the object, or with the test process should
// that end first. Throws std::runtime_error when it cannot be set up.
class XServer {
public:
    enum class Monitors {
        // The whole root window is one screen.
        one,
        // Laid out with xrandr as two monitors side by side: LEFT at 0,0 800x900 and RIGHT
        // at 800,0 800x900.
        two,
    };

    explicit XServer(Monitors monitors = Monitors::one);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"
    const QString& display() const { return display_; }

    // The test's environment for programs on this server: DISPLAY set, and no platform
    // override, so Qt uses xcb.
    QProcessEnvironment environment() const;

private:
    pid_t server_ = -1;
    QString display_;
};

}  // namespace corvane::test
