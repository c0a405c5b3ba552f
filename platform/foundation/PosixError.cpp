#include "platform/foundation/PosixError.h"

#include <cstring>

namespace platform {

ErrorPtr posixError(int errnum) {
    char buffer[256] = {};
    // GNU strerror_r returns the message, which may or may not live in `buffer`.
    const char* message = strerror_r(errnum, buffer, sizeof buffer);
    return makeError(std::string(NSPOSIXErrorDomain), errnum,
                     {{std::string(NSLocalizedDescriptionKey),
                       std::string("The operation couldn\u2019t be completed. ") + message}});
}

void throwPosixError(int errnum) { throw *posixError(errnum); }

}  // namespace platform
