/*
 * Swaps Qt's message handler for the lifetime of one object and restores the previous one
 * afterwards. Qt's handler is a plain function with no argument for state, so the program name,
 * status and previous handler sit in one static record.
 */
#include "platform/desktop/QtStartFailure.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace platform::desktop {
namespace {

struct Guarded {
    std::string program;
    int status = 1;
    QtMessageHandler previous = nullptr;
};

Guarded& guarded() {
    static Guarded state;
    return state;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const Guarded& state = guarded();
    if (type != QtFatalMsg) {
        if (state.previous != nullptr) state.previous(type, context, message);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: the display (DISPLAY=%s) cannot be used: %s\n", state.program.c_str(),
                 display != nullptr ? display : "", message.toLocal8Bit().constData());
    // _exit flushes no stdio buffers and runs no exit handlers or static destructors, so the line
    // is pushed out first.
    std::fflush(stderr);
    ::_exit(state.status);
}

}  // namespace

QtStartFailure::QtStartFailure(std::string program, int status) {
    guarded().program = std::move(program);
    guarded().status = status;
    guarded().previous = qInstallMessageHandler(handleMessage);
}

QtStartFailure::~QtStartFailure() { qInstallMessageHandler(guarded().previous); }

}  // namespace platform::desktop
