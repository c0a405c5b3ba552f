/*
 * Checks how a language identifier is split into parts, normalised, shortened and compared. Each
 * table row builds one Language and compares its parts and its minimal form; the last test covers
 * equality and the maximal form.
 */
#include "platform/vision/Language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::vision {
namespace {

// A part that is not written in the given identifier is expected to be missing, not filled in:
// "en-US" has no script here.
struct LanguageCase {
    std::string given;
    std::string identifier;
    std::optional<std::string> code;
    std::optional<std::string> script;
    std::optional<std::string> region;
    std::string minimal;
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, ReadsTheIdentifierAndDropsOnlyLikelyParts) {
    const auto& row = GetParam();
    const Language language(row.given);
    EXPECT_EQ(language.identifier(), row.identifier);
    EXPECT_EQ(language.languageCode(), row.code);
    EXPECT_EQ(language.script(), row.script);
    EXPECT_EQ(language.region(), row.region);
    EXPECT_EQ(language.minimalIdentifier(), row.minimal);
}

// The minimal form drops what the language already implies: "en-US" becomes "en", while "en-GB"
// keeps its region. "zh" alone implies Hans, so "zh-Hant" cannot become "zh" and is expressed by a
// region instead, as "zh-TW".
INSTANTIATE_TEST_SUITE_P(
    Identifiers, LanguageTest,
    ::testing::Values(LanguageCase{"en-US", "en-US", "en", std::nullopt, "US", "en"},
                      LanguageCase{"en-GB", "en-GB", "en", std::nullopt, "GB", "en-GB"},
                      LanguageCase{"en_GB", "en-GB", "en", std::nullopt, "GB", "en-GB"},
                      LanguageCase{"zh-Hans", "zh-Hans", "zh", "Hans", std::nullopt, "zh"},
                      LanguageCase{"zh-Hant", "zh-Hant", "zh", "Hant", std::nullopt, "zh-TW"},
                      LanguageCase{"pt-BR", "pt-BR", "pt", std::nullopt, "BR", "pt"},
                      LanguageCase{"ja", "ja", "ja", std::nullopt, std::nullopt, "ja"}));

TEST(LanguageEquality, ComparesWhatIsNamedNotTheSpelling) {
    // Letter case and the choice of underscore or hyphen do not count, but a different region
    // does.
    EXPECT_EQ(Language("EN-us"), Language("en-US"));
    EXPECT_EQ(Language("en_US"), Language("en-US"));
    EXPECT_FALSE(Language("en-US") == Language("en-GB"));
    EXPECT_EQ(Language("en").maximalIdentifier(), "en-Latn-US");
}

}  // namespace
}  // namespace platform::vision
