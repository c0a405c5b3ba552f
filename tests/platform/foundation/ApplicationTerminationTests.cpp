/*
 * Checks that terminateApplication() passes on the answer of the innermost installed terminator,
 * refuses when there is none, and returns to the previous one when a scope ends.
 */
#include "platform/foundation/ApplicationTermination.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ApplicationTermination, AsksTheInstalledTerminatorAndRefusesWithoutOne) {
    const ScopedApplicationTerminator none(nullptr);
    EXPECT_FALSE(terminateApplication());

    int asked = 0;
    {
        const ScopedApplicationTerminator accepting([&] {
            ++asked;
            return true;
        });
        EXPECT_TRUE(terminateApplication());
        {
            const ScopedApplicationTerminator refusing([&] {
                ++asked;
                return false;
            });
            EXPECT_FALSE(terminateApplication());
        }
        EXPECT_TRUE(terminateApplication()) << "the previous one is back";
    }
    // The accepting terminator was asked twice and the refusing one once; the calls made without a
    // terminator add nothing.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(terminateApplication());
}

}  // namespace
}  // namespace platform
