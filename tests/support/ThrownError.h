#pragma once

#include "platform/foundation/Error.h"

#include <utility>

namespace corvane::test {

// Runs `call` and returns the error it threw, keeping its concrete type, or nothing when
// the call returned normally. Anything thrown that is not an Error passes through.
template <typename Call>
platform::ErrorPtr thrownError(Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (const platform::Error& error) {
        return error.clone();
    }
    return nullptr;
}

}  // namespace corvane::test
