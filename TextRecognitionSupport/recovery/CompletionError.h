#pragma once

#include "platform/foundation/Error.h"

#include <mutex>

namespace corvane::TextRecognitionRecovery {

// Receives the error that a request's completion handler reports. One per attempt, shared
// (through a shared_ptr) between the attempt and the handler, which may run on another
// thread.
class CompletionError {
public:
    // Replaces the stored error; null clears it.
    void store(platform::ErrorPtr error);
    platform::ErrorPtr error() const;

private:
    mutable std::mutex lock_;
    platform::ErrorPtr error_;
};

}  // namespace corvane::TextRecognitionRecovery
