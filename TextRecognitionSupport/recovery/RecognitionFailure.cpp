/*
 * Builds the error that carries a failed run's record; its debug text names just the underlying
 * error, or "nil" when that is null, and the incident ID.
 */
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"

namespace corvane {

RecognitionFailure::RecognitionFailure(platform::ErrorPtr underlying, RecognitionDiagnostics diagnostics)
    : ErrorKind("TextRecognitionSupport.RecognitionFailure", 1),
      underlying_(std::move(underlying)),
      diagnostics_(std::move(diagnostics)) {}

std::string RecognitionFailure::debugDescription() const {
    return "RecognitionFailure(underlying: " + (underlying_ ? underlying_->debugDescription() : "nil") +
           ", incident: " + diagnostics_.incidentID + ")";
}

}  // namespace corvane
