#pragma once

#include "platform/foundation/Error.h"

#include <optional>

namespace corvane {

// The errors of the recognition cache and relaunch. The raw value is the error code,
// under the domain "TextRecognitionSupport.CacheResetError".
class CacheResetError final : public platform::ErrorKind<CacheResetError> {
public:
    enum Code : int {
        invalidBundleIdentifier = 1,
        unsafeDirectory = 2,
        resetInProgress = 3,
        expiredRequest = 4,
        otherInstanceStillRunning = 5,
        requestCancelled = 6,
    };

    static constexpr std::string_view domainName = "TextRecognitionSupport.CacheResetError";

    explicit CacheResetError(Code code);

    // The case with this raw value; nothing outside 1 to 6.
    static std::optional<CacheResetError> fromRawValue(int rawValue);

    Code value() const { return code_; }
    bool operator==(const CacheResetError& other) const { return code_ == other.code_; }
    bool operator==(Code other) const { return code_ == other; }

    std::string debugDescription() const override;

private:
    Code code_;
};

}  // namespace corvane
