/*
 * Builds the newer request's error and its debug text. The code passed to the base class is the
 * position of the case in the enum, counted from 0, so internalError has code 1; reordering or
 * inserting cases would change the codes.
 */
#include "platform/vision/VisionError.h"

namespace platform::vision {
namespace {

UserInfo userInfoFor(VisionError::Case errorCase, const std::string& message) {
    // A cancellation drops its message from the user info even if one was given, though message()
    // still returns it.
    if (errorCase == VisionError::Case::requestCancelled || message.empty()) return {};
    return {{std::string(NSLocalizedDescriptionKey), message}};
}

}  // namespace

// The base class is initialized before the members, so userInfoFor reads the message before it is
// moved into message_.
VisionError::VisionError(Case errorCase, std::string message)
    : ErrorKind("Vision.VisionError", static_cast<std::int64_t>(errorCase), userInfoFor(errorCase, message)),
      case_(errorCase),
      message_(std::move(message)) {}

std::string VisionError::debugDescription() const {
    std::string text = "Vision.VisionError." + std::string(caseName(case_));
    // For example, ioError with the message "disk" reads Vision.VisionError.ioError("disk"), and
    // an empty message still leaves the quotes.
    if (case_ != Case::requestCancelled) text += "(\"" + message_ + "\")";
    return text;
}

std::string_view VisionError::caseName(Case errorCase) {
    switch (errorCase) {
        case Case::requestCancelled: return "requestCancelled";
        case Case::internalError: return "internalError";
        case Case::invalidArgument: return "invalidArgument";
        case Case::invalidFormat: return "invalidFormat";
        case Case::invalidImage: return "invalidImage";
        case Case::invalidModel: return "invalidModel";
        case Case::invalidOperation: return "invalidOperation";
        case Case::ioError: return "ioError";
        case Case::notImplemented: return "notImplemented";
        case Case::operationFailed: return "operationFailed";
        case Case::outOfBoundsError: return "outOfBoundsError";
        case Case::outOfMemory: return "outOfMemory";
        case Case::unsupportedComputeDevice: return "unsupportedComputeDevice";
        case Case::unsupportedComputeStage: return "unsupportedComputeStage";
        case Case::unsupportedRequest: return "unsupportedRequest";
        case Case::unsupportedRevision: return "unsupportedRevision";
        case Case::unknown: return "unknown";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "unknown";
}

}  // namespace platform::vision
