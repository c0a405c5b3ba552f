#pragma once

#include "tests/Corvane/screencapture/ChildProcess.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace corvane::test {

// An Xvfb server of our own, 1600x900, on a display number it picks itself, laid out with
// xrandr as two monitors side by side: LEFT at 0,0 800x900 and RIGHT at 800,0 800x900. It
// never resets: Xvfb otherwise starts afresh whenever its last client leaves, which drops
// the monitors. Throws std::runtime_error when it cannot be set up.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return display_; }

    // The test's environment for programs on this server: DISPLAY set, and no platform
    // override, so Qt uses xcb.
    QProcessEnvironment environment() const;

private:
    std::unique_ptr<ChildProcess> server_;
    QString display_;
};

}  // namespace corvane::test
