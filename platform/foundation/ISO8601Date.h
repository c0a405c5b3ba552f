#pragma once

#include "platform/foundation/Clock.h"

#include <string>

namespace platform {

// The internet date-time form in UTC to whole seconds, as in "2024-05-01T09:30:00Z"
// (what a default ISO 8601 date formatter writes). Fractions of a second are dropped,
// earlier dates rounding down.
std::string iso8601String(Date date);

}  // namespace platform
