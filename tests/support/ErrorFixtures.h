#pragma once

#include "platform/foundation/Error.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace corvane::test {

// A Foundation-form error whose nested error can be set after it is made, so that a
// test can build a chain that refers back to itself. Call breakCycle() before the end of
// the test, or the cycle keeps the errors alive.
class MutableError final : public platform::ErrorKind<MutableError> {
public:
    using ErrorKind::ErrorKind;
    void setUnderlying(platform::ErrorPtr underlying) {
        setUserInfo(platform::withUnderlying(userInfo(), std::move(underlying)));
    }
    void breakCycle() { setUnderlying(nullptr); }
};

// An error with a description.
inline platform::ErrorPtr describedError(std::string domain, std::int64_t code, std::string description,
                                         platform::ErrorPtr underlying = nullptr) {
    platform::UserInfo info{{std::string(platform::NSLocalizedDescriptionKey), std::move(description)}};
    if (underlying) info = platform::withUnderlying(std::move(info), std::move(underlying));
    return platform::makeError(std::move(domain), code, std::move(info));
}

// A chain from the outermost error inwards: chain({{"A", 1}, {"B", 2}}) is A(1) with
// B(2) nested under it, and `innermost`, when given, nested under the last link.
struct ChainLink {
    std::string domain;
    std::int64_t code;
    std::string description = {};
};

inline platform::ErrorPtr chain(std::initializer_list<ChainLink> links, platform::ErrorPtr innermost = nullptr) {
    platform::ErrorPtr inner = std::move(innermost);
    for (auto it = std::rbegin(links); it != std::rend(links); ++it) {
        platform::UserInfo info;
        if (!it->description.empty()) info[std::string(platform::NSLocalizedDescriptionKey)] = it->description;
        if (inner) info = platform::withUnderlying(std::move(info), inner);
        inner = platform::makeError(it->domain, it->code, std::move(info));
    }
    return inner;
}

}  // namespace corvane::test
