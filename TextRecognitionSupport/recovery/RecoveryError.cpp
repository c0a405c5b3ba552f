/*
 * Passes the case's number to the error base, which gives 0 for noSupportedComputeDevice.
 */
#include "TextRecognitionSupport/recovery/RecoveryError.h"

namespace corvane::TextRecognitionRecovery {

RecoveryError::RecoveryError(Case errorCase)
    : ErrorKind("TextRecognitionSupport.TextRecognitionRecovery.RecoveryError", static_cast<std::int64_t>(errorCase)),
      case_(errorCase) {}

std::string RecoveryError::debugDescription() const {
    // A fixed text suffices while the enum has one case; a second would need a switch.
    return "TextRecognitionSupport.TextRecognitionRecovery.RecoveryError.noSupportedComputeDevice";
}

}  // namespace corvane::TextRecognitionRecovery
