/*
 * Pins down which bundle identifiers validatedBundleIdentifier returns unchanged and which it
 * refuses by throwing code 1.
 */
#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "TextRecognitionSupport/cache/CacheResetError.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(BundleIdentifier, AcceptsLettersDigitsFullStopsAndHyphensUnchanged) {
    // The last value shows that an identifier may start with a digit and end with a hyphen.
    for (std::string identifier : {"app.corvane.Corvane", "com.Example-Tools.Reader2.beta-3", "A", "0.9-"}) {
        EXPECT_EQ(validatedBundleIdentifier(identifier), identifier);
    }
}

TEST(BundleIdentifier, RefusesEverythingElseWithCodeOne) {
    // "." and ".." hold only permitted characters but are refused as whole names. The last entry
    // passes its length, 3, because a plain literal would end at the zero byte and become the
    // acceptable "a".
    const std::optional<std::string> refused[] = {
        std::nullopt,      "",        ".",         "..",         "com.example_app", "com.example app",
        "com/example",     "caf\u00e9", "app.\u0430pp" /* Cyrillic a */, " app", "app\n", std::string("a\0b", 3),
    };
    for (const auto& identifier : refused) {
        try {
            validatedBundleIdentifier(identifier);
            ADD_FAILURE() << "accepted " << identifier.value_or("<absent>");
        } catch (const CacheResetError& error) {
            EXPECT_EQ(error.value(), CacheResetError::invalidBundleIdentifier);
            EXPECT_EQ(error.code(), 1);
        }
    }
}

}  // namespace
}  // namespace corvane
