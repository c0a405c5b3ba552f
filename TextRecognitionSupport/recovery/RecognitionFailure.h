#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "platform/foundation/Error.h"

namespace corvane {

// The error a recognition throws when it gives up: the error that ended the run and the
// run's diagnostics. A cancellation is never wrapped in one.
class RecognitionFailure final : public platform::ErrorKind<RecognitionFailure> {
public:
    RecognitionFailure(platform::ErrorPtr underlying, RecognitionDiagnostics diagnostics);

    const platform::ErrorPtr& underlying() const { return underlying_; }
    const RecognitionDiagnostics& diagnostics() const { return diagnostics_; }

    std::string debugDescription() const override;

private:
    platform::ErrorPtr underlying_;
    RecognitionDiagnostics diagnostics_;
};

}  // namespace corvane
