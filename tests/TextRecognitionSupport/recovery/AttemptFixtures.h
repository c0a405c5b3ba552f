#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "platform/foundation/Error.h"
#include "platform/vision/VNError.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <utility>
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

// A run of the program's own attempts on a `Request` (the older or the newer request kind)
// made for the scripted recognizer.
template <class Request>
class RequestAttemptTest : public RecoveryTest {
protected:
    Request request{recognizer};

    TextRecognitionRecovery::Result recognizeText(const std::string& preferredLanguage = "en-US",
                                                  std::stop_token stopToken = {}) {
        return TextRecognitionRecovery::recognize(image, request, preferredLanguage, "Context: test", nullptr,
                                                  std::move(stopToken));
    }
};

}  // namespace corvane::test
