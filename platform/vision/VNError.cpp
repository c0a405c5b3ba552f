/*
 * Builds recognition errors from one domain, a code and optional user info, either returned as a
 * pointer or thrown by value.
 */
#include "platform/vision/VNError.h"

namespace platform::vision {
namespace {

UserInfo userInfoFor(const std::string& description) {
    UserInfo info;
    // An empty description leaves the key out altogether.
    if (!description.empty()) info[std::string(NSLocalizedDescriptionKey)] = description;
    return info;
}

}  // namespace

ErrorPtr makeVNError(VNErrorCode code, const std::string& description) {
    return makeError(std::string(VNErrorDomain), code, userInfoFor(description));
}

void throwVNError(VNErrorCode code, const std::string& description) {
    throw Error(std::string(VNErrorDomain), code, userInfoFor(description));
}

}  // namespace platform::vision
