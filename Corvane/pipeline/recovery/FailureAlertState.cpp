/*
 * Holds both flags in one function-local static, created on first use, so alert and relaunch code
 * share them and a reset overwrites them in place.
 */
#include "Corvane/pipeline/recovery/FailureAlertState.h"

namespace corvane::pipeline::TextRecognition {

FailureAlertState& failureAlertState() {
    static FailureAlertState shared;
    return shared;
}

bool isShowingFailureAlert() { return failureAlertState().isShowingFailureAlert; }

bool isRestarting() { return failureAlertState().isRestarting; }

void resetFailureAlertState() { failureAlertState() = FailureAlertState{}; }

}  // namespace corvane::pipeline::TextRecognition
