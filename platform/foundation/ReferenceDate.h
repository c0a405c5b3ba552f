#pragma once

#include "platform/foundation/Clock.h"

namespace platform {

// Dates as the files we share with the system's own format count them: seconds, with a
// fraction, since 2001-01-01 00:00:00 UTC (negative before it).
inline constexpr double kReferenceDateUnixSeconds = 978'307'200.0;

double secondsSinceReferenceDate(Date date);

}  // namespace platform
