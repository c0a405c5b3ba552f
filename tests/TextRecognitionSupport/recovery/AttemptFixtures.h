#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "platform/foundation/Error.h"
#include "platform/vision/VNError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {

// A failure of the compute runtime: worth another attempt whichever request reported it.
inline platform::ErrorPtr computeFailure() {
    return platform::vision::makeVNError(platform::vision::VNErrorInternalError, "E5RT: model compile failed");
}

// Each attempt as "api revision level backend state".
inline std::vector<std::string> summaries(const RecognitionDiagnostics& diagnostics) {
    std::vector<std::string> result;
    for (const auto& attempt : diagnostics.attempts) {
        result.push_back(attempt.api + " " + attempt.revision + " " + attempt.level + " " + attempt.backend + " " +
                         attempt.state);
    }
    return result;
}

// The RecognitionFailure a run ends with.
template <class Run>
RecognitionFailure failureOf(Run run) {
    try {
        run();
    } catch (const RecognitionFailure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no RecognitionFailure was thrown";
    return RecognitionFailure(
        platform::vision::makeVNError(platform::vision::VNErrorUnknownError), {});
}

}  // namespace corvane::test
