#pragma once

#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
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

// The code of the error `call` threw, which must be of `domain`; a test failure and 0 when
// it threw none.
template <typename Call>
std::int64_t thrownCode(std::string_view domain, Call&& call) {
    const auto error = thrownError(std::forward<Call>(call));
    if (!error) {
        ADD_FAILURE() << "nothing was thrown";
        return 0;
    }
    EXPECT_EQ(error->domain(), domain) << error->debugDescription();
    return error->code();
}

}  // namespace corvane::test
