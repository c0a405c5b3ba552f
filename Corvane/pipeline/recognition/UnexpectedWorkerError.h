#pragma once

#include "platform/foundation/Error.h"

#include <string>

namespace corvane::pipeline {

// Call inside a catch block on the worker of a capture, a code capture or an import, for an
// exception none of its steps expected (a fault of ours or of a library): logs it under
// `operation` and returns it as an error, so that the operation can end as a failure rather
// than hold the capture operation until the program ends.
platform::ErrorPtr logUnexpectedWorkerError(const std::string& operation);

}  // namespace corvane::pipeline
