#pragma once

#include <string>

namespace platform::desktop {

// While one lives, a fatal message of Qt (no display, a display that does not answer, no
// platform plugin that starts) ends the process with `status` and a line on standard error
// naming the display, in place of Qt's abort: whoever waits for the exit status (Corvane for
// its screenshot tool, a shell for Corvane) then reads a failure, not a crash. Make the
// application object while one lives. Other messages go on to the handler before it. Main
// thread, one at a time, before any other thread runs.
class QtStartFailure {
public:
    QtStartFailure(std::string program, int status);
    ~QtStartFailure();
    QtStartFailure(const QtStartFailure&) = delete;
    QtStartFailure& operator=(const QtStartFailure&) = delete;
};

}  // namespace platform::desktop
