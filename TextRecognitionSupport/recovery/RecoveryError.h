#pragma once

#include "platform/foundation/Error.h"

namespace corvane::TextRecognitionRecovery {

// The engine's own error: no compute backend could run and no earlier error is known.
class RecoveryError final : public platform::ErrorKind<RecoveryError> {
public:
    enum class Case { noSupportedComputeDevice };

    explicit RecoveryError(Case errorCase = Case::noSupportedComputeDevice);

    Case errorCase() const { return case_; }
    bool operator==(const RecoveryError& other) const { return case_ == other.case_; }

    std::string debugDescription() const override;

private:
    Case case_;
};

}  // namespace corvane::TextRecognitionRecovery
