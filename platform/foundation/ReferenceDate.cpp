/*
 * Turns the date into fractional seconds since its epoch and subtracts the offset: 978307201.5
 * becomes 1.5.
 */
#include "platform/foundation/ReferenceDate.h"

#include <chrono>

namespace platform {

double secondsSinceReferenceDate(Date date) {
    const auto sinceEpoch = std::chrono::duration<double>(date.time_since_epoch()).count();
    return sinceEpoch - kReferenceDateUnixSeconds;
}

}  // namespace platform
