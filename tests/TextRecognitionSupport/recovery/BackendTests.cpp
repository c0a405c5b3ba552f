/*
 * Checks that each backend survives the trip to its raw text and back, and that parsing is exact.
 */
#include "TextRecognitionSupport/recovery/Backend.h"

#include <gtest/gtest.h>

namespace corvane::TextRecognitionRecovery {
namespace {

TEST(Backend, RawValuesRoundTripAndNothingElseParses) {
    for (Backend backend : {Backend::automatic, Backend::gpu, Backend::cpu}) {
        EXPECT_EQ(backendFromRawValue(rawValue(backend)), backend);
    }
    EXPECT_EQ(rawValue(Backend::gpu), "gpu");
    // Letter case, stray spaces and short forms each make the text unknown.
    for (const char* text : {"GPU", "Cpu", "auto", "", " cpu", "automatic "}) {
        EXPECT_FALSE(backendFromRawValue(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
