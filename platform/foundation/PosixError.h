#pragma once

#include "platform/foundation/Error.h"

namespace platform {

// A POSIX failure in the Foundation form: domain NSPOSIXErrorDomain, the errno value as
// code, and the system's message as description. No path is recorded.
ErrorPtr posixError(int errnum);

// Throws posixError(errnum) as an Error.
[[noreturn]] void throwPosixError(int errnum);

}  // namespace platform
