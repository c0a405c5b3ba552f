/*
 * Gives each cache-reset error its domain, code and printable name, and turns a raw integer back
 * into an error.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"

namespace corvane {
namespace {

const char* caseName(CacheResetError::Code code) {
    switch (code) {
        case CacheResetError::invalidBundleIdentifier: return "invalidBundleIdentifier";
        case CacheResetError::unsafeDirectory: return "unsafeDirectory";
        case CacheResetError::resetInProgress: return "resetInProgress";
        case CacheResetError::expiredRequest: return "expiredRequest";
        case CacheResetError::otherInstanceStillRunning: return "otherInstanceStillRunning";
        case CacheResetError::requestCancelled: return "requestCancelled";
    }
    return "unknown";
}

}  // namespace

CacheResetError::CacheResetError(Code code) : ErrorKind(std::string(domainName), code), code_(code) {}

std::optional<CacheResetError> CacheResetError::fromRawValue(int rawValue) {
    // Relies on the codes running without gaps from the first to the last enumerator: 0 and 7 give
    // nothing, 3 gives resetInProgress. A code added at the end must become the new upper bound.
    if (rawValue < invalidBundleIdentifier || rawValue > requestCancelled) return std::nullopt;
    return CacheResetError(static_cast<Code>(rawValue));
}

std::string CacheResetError::debugDescription() const {
    // The qualified call runs the base description; unqualified, it would call this override
    // without end.
    return std::string(domainName) + "." + caseName(code_) + " (" + Error::debugDescription() + ")";
}

}  // namespace corvane
