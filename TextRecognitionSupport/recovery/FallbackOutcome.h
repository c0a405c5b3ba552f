#pragma once

#include "platform/foundation/Error.h"

#include <variant>

namespace corvane::TextRecognitionRecovery {

// How a VisionKit reading after a failed Vision reading ended: it ran and found text or
// not, or it raised an error.
struct FallbackOutcome {
    std::variant<bool, platform::ErrorPtr> value;

    static FallbackOutcome success(bool foundText) { return {foundText}; }
    static FallbackOutcome failure(platform::ErrorPtr error) { return {std::move(error)}; }
};

}  // namespace corvane::TextRecognitionRecovery
