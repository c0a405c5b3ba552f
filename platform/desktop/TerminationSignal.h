#pragma once

namespace platform::desktop {

// Turns SIGTERM and SIGINT into a clean quit of the Qt event loop: aboutToQuit is emitted,
// exec() returns 0 and main() unwinds, so the running-instance registration and every other
// resource are let go as on any ordinary quit. This is how another instance (the one that
// relaunched this one, or the one that started it and then stayed) asks this one to quit.
//
// The handler only writes to an eventfd, which is async-signal-safe; the event loop reads
// it through a socket notifier and quits there. A signal that comes before the event loop
// runs is kept and acted on once it does.
class TerminationSignal {
public:
    // Installs the handlers, once per process (later calls do nothing). Main thread, once the
    // QCoreApplication exists: call it at start-up right after making the application.
    // Throws platform::Error: EINVAL without an application, or the POSIX error of a failed
    // step.
    static void install();
};

}  // namespace platform::desktop
