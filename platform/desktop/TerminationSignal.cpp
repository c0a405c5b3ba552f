/*
 * Carries a termination signal out of the signal handler and into the Qt event loop through an
 * eventfd. A signal adds one to the descriptor's counter, which wakes the socket notifier; its
 * slot empties the counter and quits. The notifier is a child of the application and lives as long
 * as it does.
 */
#include "platform/desktop/TerminationSignal.h"

#include "platform/foundation/PosixError.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

namespace platform::desktop {
namespace {

// Read by the signal handler: a lock-free atomic is safe to read there.
std::atomic<int> wakeDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void onTerminationSignal(int) {
    const int savedErrno = errno;
    const std::uint64_t one = 1;
    // A full counter (never reached) already means "quit"; nothing is lost by ignoring it.
    [[maybe_unused]] const auto written = ::write(wakeDescriptor.load(), &one, sizeof one);
    // The signal may land between a failed call and that code's look at errno, so the old value is
    // put back.
    errno = savedErrno;
}

void drain(int descriptor) {
    std::uint64_t count = 0;
    // One read returns the whole count and resets it, so three early signals end in one quit. Left
    // unread, the descriptor would keep waking the notifier.
    [[maybe_unused]] const auto read = ::read(descriptor, &count, sizeof count);
}

void handle(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(signalNumber, &action, nullptr) != 0) throwPosixError(errno);
}

}  // namespace

void TerminationSignal::install() {
    static bool installed = false;
    if (installed) return;
    auto* application = QCoreApplication::instance();
    if (application == nullptr) throwPosixError(EINVAL);
    const int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor < 0) throwPosixError(errno);
    wakeDescriptor.store(descriptor);
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [descriptor] {
        drain(descriptor);
        QCoreApplication::quit();
    });
    // Comes after the store above: a handler that ran earlier would write to descriptor -1 and
    // lose the signal.
    handle(SIGTERM);
    handle(SIGINT);
    installed = true;
}

}  // namespace platform::desktop
