#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include <algorithm>

namespace corvane {
namespace {

using Attempt = RecognitionDiagnostics::Attempt;
using ErrorDetails = RecognitionDiagnostics::ErrorDetails;

// The hundreds name the runtime of the final error: 1000 none, 1100 E5RT code 13,
// 1200 E5RT otherwise, 1300 Espresso, 1400 the Neural Engine compiler.
int runtimeBase(const std::vector<ErrorDetails>& finalErrors) {
    auto last = std::find_if(finalErrors.rbegin(), finalErrors.rend(),
                             [](const ErrorDetails& error) { return error.runtime.has_value(); });
    if (last == finalErrors.rend()) return 1000;
    if (*last->runtime == "e5rt") return last->runtimeCode == 13 ? 1100 : 1200;
    if (*last->runtime == "espresso") return 1300;
    if (*last->runtime == "anecf") return 1400;
    return 1000;
}

bool everyForcedAttemptWasSkipped(const std::vector<Attempt>& attempts) {
    bool anyForced = false;
    for (const auto& attempt : attempts) {
        if (attempt.backend == "automatic") continue;
        anyForced = true;
        if (attempt.state != "S") return false;
    }
    return anyForced;
}

// The last digit: 1 nothing attempted; 2 the last failure was not on a forced device;
// 3 every forced-device attempt was skipped; 4/5 the GPU failed while configured or
// recognizing; 6/7 the same for the CPU.
int attemptDigit(const std::vector<Attempt>& attempts) {
    if (attempts.empty()) return 1;
    if (everyForcedAttemptWasSkipped(attempts)) return 3;
    auto failed = std::find_if(attempts.rbegin(), attempts.rend(),
                               [](const Attempt& attempt) { return !attempt.errors.empty(); });
    if (failed == attempts.rend()) return 2;
    const bool duringConfiguration = failed->state == "C";
    if (failed->backend == "gpu") return duringConfiguration ? 4 : 5;
    if (failed->backend == "cpu") return duringConfiguration ? 6 : 7;
    return 2;
}

}  // namespace

std::string RecognitionDiagnostics::supportCode() const {
    if (outcome != "failed") return "none";
    if (category == "02") return "2001";
    if (category == "03") return "3001";
    if (category == "04") return "4001";
    return std::to_string(runtimeBase(finalErrors) + attemptDigit(attempts));
}

}  // namespace corvane
