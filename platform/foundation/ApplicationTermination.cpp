#include "platform/foundation/ApplicationTermination.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex& terminatorMutex() {
    static std::mutex mutex;
    return mutex;
}

ApplicationTerminator& installed() {
    static ApplicationTerminator terminator;
    return terminator;
}

}  // namespace

// Called outside the guard: a terminator may well look at the slot itself.
bool terminateApplication() {
    ApplicationTerminator terminator;
    {
        std::lock_guard lock(terminatorMutex());
        terminator = installed();
    }
    return terminator ? terminator() : false;
}

ApplicationTerminator exchangeApplicationTerminator(ApplicationTerminator terminator) {
    std::lock_guard lock(terminatorMutex());
    return std::exchange(installed(), std::move(terminator));
}

}  // namespace platform
