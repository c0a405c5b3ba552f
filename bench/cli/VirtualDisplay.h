#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>

namespace corvane::bench {

// An Xvfb server of our own (from PATH, started with an argument list) on a display number
// it picks itself, 96 dpi, with a black root window; stopped when the object goes.
class VirtualDisplay {
public:
    // Throws std::runtime_error when Xvfb cannot be started or names no display.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const QString& name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

}  // namespace corvane::bench
