/*
 * Keeps the class in a thread-local variable, so a setting reaches only the thread that made it.
 */
#include "platform/foundation/PriorityClass.h"

namespace platform {
namespace {
thread_local PriorityClass threadPriorityClass = PriorityClass::unspecified;
}

PriorityClass currentPriorityClass() { return threadPriorityClass; }

void setCurrentPriorityClass(PriorityClass priorityClass) { threadPriorityClass = priorityClass; }

}  // namespace platform
