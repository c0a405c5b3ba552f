#include "TextRecognitionSupport/cache/BundleIdentifier.h"

#include "TextRecognitionSupport/cache/CacheResetError.h"

namespace corvane {
namespace {

bool isAllowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

std::string validatedBundleIdentifier(const std::optional<std::string>& identifier) {
    if (!identifier || identifier->empty() || *identifier == "." || *identifier == "..") {
        throw CacheResetError(CacheResetError::invalidBundleIdentifier);
    }
    // Every allowed character is ASCII, so a byte-wise check also refuses any non-ASCII scalar.
    for (char c : *identifier) {
        if (!isAllowed(c)) throw CacheResetError(CacheResetError::invalidBundleIdentifier);
    }
    return *identifier;
}

}  // namespace corvane
