/*
 * Feeds texts to canonicalUUIDString and compares the optional string that comes back. The
 * hyphenated form is accepted in upper, lower or mixed case and returned in upper case; other
 * shapes give nullopt.
 */
#include "platform/foundation/CanonicalUuid.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

struct UuidCase {
    const char* name;
    std::string text;
    std::optional<std::string> expected;
};

class CanonicalUuidTest : public ::testing::TestWithParam<UuidCase> {};

TEST_P(CanonicalUuidTest, ReadsEitherCaseAndRefusesEverythingElse) {
    EXPECT_EQ(canonicalUUIDString(GetParam().text), GetParam().expected);
}

const std::string kUpper = "0F8FAD5B-D9CB-469F-A165-70867728950E";

// Several refusals need more than a length check. withoutHyphens has 32 hex digits plus "0000", so
// it is 36 characters long like a real one, and notHex differs only by a G. trailingNul builds its
// NUL with std::string(1, '\0'), since a "\0" literal would append nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, CanonicalUuidTest,
    ::testing::Values(UuidCase{"upperCase", kUpper, kUpper},
                      UuidCase{"lowerCase", "0f8fad5b-d9cb-469f-a165-70867728950e", kUpper},
                      UuidCase{"mixedCase", "0f8FAD5b-d9cb-469F-a165-70867728950E", kUpper},
                      UuidCase{"withBraces", "{" + kUpper + "}", std::nullopt},
                      UuidCase{"trailingText", kUpper + "0", std::nullopt},
                      UuidCase{"trailingNul", kUpper + std::string(1, '\0'), std::nullopt},
                      UuidCase{"tooShort", kUpper.substr(0, 35), std::nullopt},
                      UuidCase{"withoutHyphens", "0F8FAD5BD9CB469FA16570867728950E0000", std::nullopt},
                      UuidCase{"notHex", "0G8FAD5B-D9CB-469F-A165-70867728950E", std::nullopt},
                      UuidCase{"empty", "", std::nullopt}),
    corvane::test::CaseName());

}  // namespace
}  // namespace platform
