/*
 * Guards one error pointer with a mutex, so storing it on one thread and reading it on another
 * cannot race.
 */
#include "TextRecognitionSupport/recovery/CompletionError.h"

#include <utility>

namespace corvane::TextRecognitionRecovery {

void CompletionError::store(platform::ErrorPtr error) {
    std::lock_guard guard(lock_);
    error_ = std::move(error);
}

platform::ErrorPtr CompletionError::error() const {
    std::lock_guard guard(lock_);
    return error_;
}

}  // namespace corvane::TextRecognitionRecovery
