#pragma once

#include "platform/foundation/Error.h"

#include <stop_token>

namespace platform {

// The error of a cancelled task: work whose stop token was stopped throws it.
class CancellationError final : public ErrorKind<CancellationError> {
public:
    CancellationError();
};

// Throws CancellationError when `token` has been stopped.
void checkCancellation(const std::stop_token& token);

}  // namespace platform
