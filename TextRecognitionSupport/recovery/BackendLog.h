#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "platform/foundation/Error.h"

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// The log lines of a run that tries the compute backends in turn, written through the
// recovery layer's log channel. Only the error's debug description is private.

// Error level: the error's category code, the run's incident, route and phase, the
// backend, the system and build, the error's domain and code, whether it names the
// machine-learning runtime, and its debug description.
void logAttemptFailure(const platform::Error& error, Backend backend, const RecognitionTrace& trace);

// Default level, for `gpu` and `cpu` only: the backend that got through.
void logBackendRecovered(Backend backend, const RecognitionTrace& trace);

// Default level: the backend that could not run, and why.
void logBackendUnavailable(Backend backend, const RecognitionTrace& trace);

}  // namespace corvane::TextRecognitionRecovery
