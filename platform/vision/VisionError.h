#pragma once

#include "platform/foundation/Error.h"

#include <string>
#include <string_view>

namespace platform::vision {

// The typed error of the newer recognition request. Every case but requestCancelled
// carries a message. Its Foundation form has the domain "Vision.VisionError" and the
// case's position as code.
class VisionError final : public ErrorKind<VisionError> {
public:
    enum class Case {
        requestCancelled,
        internalError,
        invalidArgument,
        invalidFormat,
        invalidImage,
        invalidModel,
        invalidOperation,
        ioError,
        notImplemented,
        operationFailed,
        outOfBoundsError,
        outOfMemory,
        unsupportedComputeDevice,
        unsupportedComputeStage,
        unsupportedRequest,
        unsupportedRevision,
        unknown,
    };

    explicit VisionError(Case errorCase, std::string message = {});

    Case errorCase() const { return case_; }
    const std::string& message() const { return message_; }

    std::string debugDescription() const override;

    static std::string_view caseName(Case errorCase);

private:
    Case case_;
    std::string message_;
};

}  // namespace platform::vision
