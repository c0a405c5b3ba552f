#include "platform/foundation/ApplicationTermination.h"

#include "platform/foundation/ProcessSlot.h"

#include <utility>

namespace platform {
namespace {

ProcessSlot<ApplicationTerminator>& installed() {
    static ProcessSlot<ApplicationTerminator> terminator;
    return terminator;
}

}  // namespace

// Called on a copy, outside the slot's guard: a terminator may well look at the slot itself.
bool terminateApplication() {
    const ApplicationTerminator terminator = installed().current();
    return terminator ? terminator() : false;
}

ApplicationTerminator exchangeApplicationTerminator(ApplicationTerminator terminator) {
    return installed().exchange(std::move(terminator));
}

}  // namespace platform
