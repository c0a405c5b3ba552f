/*
 * Puts different values into the marker's environment variable and checks that only "1" counts as
 * a relaunch. Whatever the value, taking the marker must also remove the variable.
 */
#include "platform/foundation/RelaunchMarker.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

struct MarkerCase {
    const char* name;
    std::optional<std::string> value;
    bool relaunched;
};

class RelaunchMarkerTake : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(RelaunchMarkerTake, TellsARelaunchAndLeavesNoMarkerBehind) {
    const std::string name(relaunchMarkerName);
    // Sets the variable for this case, or leaves it unset for std::nullopt.
    const corvane::test::ScopedEnvironment marker(name, GetParam().value);

    EXPECT_EQ(takeRelaunchMarker(), GetParam().relaunched);
    // Looked up directly, because a second take returning false would not show that a value like
    // "0" was removed.
    EXPECT_EQ(std::getenv(name.c_str()), nullptr);
    EXPECT_FALSE(takeRelaunchMarker()) << "taken once";
}

INSTANTIATE_TEST_SUITE_P(Values, RelaunchMarkerTake,
                         ::testing::Values(MarkerCase{"unset", std::nullopt, false}, MarkerCase{"one", "1", true},
                                           MarkerCase{"zero", "0", false}, MarkerCase{"empty", "", false},
                                           MarkerCase{"other", "yes", false}, MarkerCase{"oneAndMore", "11", false}),
                         corvane::test::CaseName{});

}  // namespace
}  // namespace platform
