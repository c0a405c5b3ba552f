/*
 * Turns a stopped token into a thrown CancellationError, which has a fixed domain and code.
 */
#include "platform/foundation/CancellationError.h"

namespace platform {

CancellationError::CancellationError() : ErrorKind("Swift.CancellationError", 1) {}

void checkCancellation(const std::stop_token& token) {
    if (token.stop_requested()) throw CancellationError();
}

}  // namespace platform
