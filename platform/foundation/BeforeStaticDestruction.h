#pragma once

#include <functional>

namespace platform {

// Runs `step` when the calling thread ends the process through exit(), before any object of
// static storage duration is destroyed: the thread's own thread_local objects are destroyed
// first, and `step` is one of them. That holds for main() returning and for exit() called
// anywhere beneath it, by this program or by a library (Qt's X11 layer calls exit(1) when
// the display goes away). Steps run in the reverse order of their calls. The main thread
// calls it at start-up; `step` must not throw, and should do nothing when it ran already.
void runBeforeStaticDestruction(std::function<void()> step);

}  // namespace platform
