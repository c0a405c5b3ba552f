// A Qt program that quits the way Corvane does when it is told to: SIGTERM and SIGINT
// through TerminationSignal, a terminate request through the installed terminator. It
// prints "about to quit" from its aboutToQuit handler and returns what exec() returned.
//   (no argument)         prints "ready" once its event loop runs, then waits for a signal
//   --terminate           asks platform::terminateApplication() and prints its answer
//   --signal-self-first   sends itself SIGTERM before its event loop runs
// It gives up after two minutes with exit code 4.
#include "platform/desktop/QtApplicationQuit.h"
#include "platform/desktop/TerminationSignal.h"
#include "platform/foundation/ApplicationTermination.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    platform::desktop::TerminationSignal::install();
    platform::desktop::TerminationSignal::install();  // a second call changes nothing
    platform::exchangeApplicationTerminator(&platform::desktop::quitApplicationSoon);
    const std::string mode = argc > 1 ? argv[1] : "";

    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { std::cout << "about to quit" << std::endl; });
    QTimer::singleShot(0, &application, [mode] {
        if (mode == "--terminate") {
            std::cout << "terminate " << (platform::terminateApplication() ? "accepted" : "refused") << std::endl;
        } else {
            std::cout << "ready" << std::endl;
        }
    });
    QTimer::singleShot(std::chrono::minutes(2), &application, [] { QCoreApplication::exit(4); });
    if (mode == "--signal-self-first") std::raise(SIGTERM);
    return application.exec();
}
