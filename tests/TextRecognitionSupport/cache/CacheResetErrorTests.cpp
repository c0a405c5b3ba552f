/*
 * Fixes the numeric code of each reset error and checks that the error keeps its value and type
 * through conversion and cloning.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(CacheResetError, RawValuesAreTheCodesUnderItsDomain) {
    const std::pair<CacheResetError::Code, int> cases[] = {
        {CacheResetError::invalidBundleIdentifier, 1}, {CacheResetError::unsafeDirectory, 2},
        {CacheResetError::resetInProgress, 3},         {CacheResetError::expiredRequest, 4},
        {CacheResetError::otherInstanceStillRunning, 5}, {CacheResetError::requestCancelled, 6},
    };
    for (auto [code, raw] : cases) {
        CacheResetError error(code);
        EXPECT_EQ(error.domain(), "TextRecognitionSupport.CacheResetError");
        EXPECT_EQ(error.code(), raw);
        // The number alone must lead back to an equal error.
        auto rebuilt = CacheResetError::fromRawValue(raw);
        ASSERT_TRUE(rebuilt.has_value());
        EXPECT_EQ(*rebuilt, error);
    }
    // 0 and 7 lie just outside the valid range of 1 to 6.
    for (int raw : {0, 7, -1, 100}) EXPECT_FALSE(CacheResetError::fromRawValue(raw).has_value()) << raw;
}

TEST(CacheResetError, SurvivesBeingKeptAsAGenericError) {
    // The original is a temporary that is gone after this statement, so the clone must stand by
    // itself. raise must throw the concrete type, or handlers for CacheResetError would miss it.
    platform::ErrorPtr kept = CacheResetError(CacheResetError::unsafeDirectory).clone();
    EXPECT_EQ(kept->code(), 2);
    EXPECT_THROW(kept->raise(), CacheResetError);
}

}  // namespace
}  // namespace corvane
