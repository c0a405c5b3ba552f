#include "tests/Corvane/screencapture/XServer.h"

#include <stdexcept>
#include <string>

namespace corvane::test {
namespace {

// xrandr takes a monitor's size as pixels/millimetres: 800/211 is 800 pixels at 96 dpi.
const QStringList kMonitors[] = {
    {"--setmonitor", "LEFT", "800/211x900/238+0+0", "screen"},
    {"--setmonitor", "RIGHT", "800/211x900/238+800+0", "none"},
};

void runOrThrow(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    const Finished finished = runToEnd(program, arguments, environment);
    if (finished.exitCode != 0) {
        throw std::runtime_error(program.toStdString() + " " + arguments.join(' ').toStdString() +
                                 " failed: " + finished.standardError);
    }
}

}  // namespace

// -displayfd 1: Xvfb takes the first free display number and writes it to its standard
// output once it accepts connections, so tests running side by side never collide.
XServer::XServer()
    : server_(std::make_unique<ChildProcess>(
          "Xvfb", QStringList{"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp", "-noreset"},
          QProcessEnvironment::systemEnvironment())) {
    const auto number = server_->nextLine();
    if (!number || number->empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + QString::fromStdString(*number);
    for (const QStringList& monitor : kMonitors) runOrThrow("xrandr", monitor, environment());
}

XServer::~XServer() = default;

QProcessEnvironment XServer::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

}  // namespace corvane::test
