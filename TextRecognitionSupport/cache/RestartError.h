#pragma once

#include "platform/foundation/Error.h"

#include <string>
#include <string_view>

namespace corvane::ApplicationRestart {

// Why a relaunch did not happen, beyond the errors of the request store and of starting
// the new instance. The case is the error code, under the domain
// "TextRecognitionSupport.ApplicationRestart.RestartError".
class RestartError final : public platform::ErrorKind<RestartError> {
public:
    enum Code : int {
        noReplacementProcess = 0,  // the new instance was this process, or had already ended
        terminationCancelled = 1,  // this process was asked to quit and did not; the new
                                   // instance was asked to quit
    };

    static constexpr std::string_view domainName = "TextRecognitionSupport.ApplicationRestart.RestartError";

    explicit RestartError(Code code);

    Code value() const { return code_; }
    bool operator==(const RestartError& other) const { return code_ == other.code_; }
    bool operator==(Code other) const { return code_ == other; }

    std::string debugDescription() const override;

private:
    Code code_;
};

}  // namespace corvane::ApplicationRestart
