#pragma once

#include "platform/foundation/Error.h"

#include <cstdint>
#include <string>

namespace platform::vision {

// The codes of recognition errors in the domain "VNErrorDomain". Back ends report their
// failures with these, so that the recovery layer judges them the same way whatever
// recognizer ran.
enum VNErrorCode : std::int64_t {
    VNErrorTuriCoreErrorCode = -1,
    VNErrorOK = 0,
    VNErrorRequestCancelled = 1,
    VNErrorInvalidFormat = 2,
    VNErrorOperationFailed = 3,
    VNErrorOutOfBoundsError = 4,
    VNErrorInvalidOption = 5,
    VNErrorIOError = 6,
    VNErrorMissingOption = 7,
    VNErrorNotImplemented = 8,
    VNErrorInternalError = 9,
    VNErrorOutOfMemory = 10,
    VNErrorUnknownError = 11,
    VNErrorInvalidOperation = 12,
    VNErrorInvalidImage = 13,
    VNErrorInvalidArgument = 14,
    VNErrorInvalidModel = 15,
    VNErrorUnsupportedRevision = 16,
    VNErrorDataUnavailable = 17,
    VNErrorTimeStampNotFound = 18,
    VNErrorUnsupportedRequest = 19,
    VNErrorTimeout = 20,
    VNErrorUnsupportedComputeStage = 21,
    VNErrorUnsupportedComputeDevice = 22,
};

// A recognition error in the Foundation form, with `description` as its localized
// description when one is given.
ErrorPtr makeVNError(VNErrorCode code, const std::string& description = {});

// Throws that error.
[[noreturn]] void throwVNError(VNErrorCode code, const std::string& description = {});

}  // namespace platform::vision
