/*
 * Checks how language identifiers are reduced to comparable keys and how an attempt uses such
 * matches to choose its languages. languageKey yields a lower-cased language and script, and how
 * the script is found depends on the simulated system version. filterLanguages returns the
 * languages to ask for, or none if the model is to be skipped, and writes the same decision into
 * the last attempt of the trace.
 */
#include "TextRecognitionSupport/recovery/LanguageKey.h"
#include "TextRecognitionSupport/recovery/ModelLanguages.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "platform/foundation/CapabilityProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::CapabilityProfile;
using platform::ScopedCapabilityProfile;
using Languages = std::vector<std::string>;

// --- Matching keys ----------------------------------------------------------------------

struct KeyCase {
    int version;
    std::string identifier;
    std::string key;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& row) {
    return out << "macOS " << row.version << " " << row.identifier;
}

class LanguageKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The profile must be in place before languageKey is called, since the same identifier gives
// different keys: en-US is "en-latn" on 15 but "en-" on 12.
TEST_P(LanguageKeyTest, IsTheLowerCasedLanguageCodeAndScript) {
    const auto& row = GetParam();
    ScopedCapabilityProfile profile(CapabilityProfile{row.version});
    EXPECT_EQ(languageKey(row.identifier), row.key);
}

// From version 13 on, a missing script is filled in, partly from the region: zh becomes zh-hans,
// but zh-TW becomes zh-hant. The hyphen is kept even without a script, so an empty identifier
// gives "-" and unrecognized text is just lower-cased with a hyphen after it.
INSTANTIATE_TEST_SUITE_P(
    LanguageValuesFillInTheLikelyScript, LanguageKeyTest,
    ::testing::Values(KeyCase{15, "en-US", "en-latn"}, KeyCase{15, "en-GB", "en-latn"}, KeyCase{13, "en", "en-latn"},
                      KeyCase{15, "zh-Hans", "zh-hans"}, KeyCase{15, "zh", "zh-hans"},
                      KeyCase{14, "zh-TW", "zh-hant"}, KeyCase{15, "zh-Hant", "zh-hant"},
                      KeyCase{15, "ZH-hANT", "zh-hant"}, KeyCase{13, "zh_TW", "zh-hant"},
                      KeyCase{15, "ja-JP", "ja-jpan"}, KeyCase{15, "sr-Latn", "sr-latn"},
                      KeyCase{15, "yue-Hant", "yue-hant"}, KeyCase{15, "", "-"},
                      KeyCase{15, "Not A Language", "not a language-"}));

// On version 12 only a written script counts, except for zh, where TW, HK and MO give hant and the
// other rows hans. A written script beats the region, so zh-Hans-TW stays zh-hans. The exception
// does not extend to yue: yue-HK has no script.
INSTANTIATE_TEST_SUITE_P(
    LocalesReadOnlyAWrittenScript, LanguageKeyTest,
    ::testing::Values(KeyCase{12, "en-US", "en-"}, KeyCase{12, "EN-gb", "en-"}, KeyCase{12, "ja-JP", "ja-"},
                      KeyCase{12, "sr-Latn", "sr-latn"}, KeyCase{12, "zh", "zh-hans"}, KeyCase{12, "zh-CN", "zh-hans"},
                      KeyCase{12, "zh-Hans", "zh-hans"}, KeyCase{12, "zh-TW", "zh-hant"},
                      KeyCase{12, "zh-HK", "zh-hant"}, KeyCase{12, "zh-MO", "zh-hant"},
                      KeyCase{12, "zh-Hant", "zh-hant"}, KeyCase{12, "zh-Hans-TW", "zh-hans"},
                      KeyCase{12, "yue-HK", "yue-"}, KeyCase{12, "", "-"},
                      KeyCase{12, "!!", "!!-"}));

// --- The languages of one attempt ---------------------------------------------------------

struct FilterCase {
    // Also serves as the test's name, so it must be unique and free of spaces and punctuation.
    std::string name;
    int version;
    // False for the primary attempt, which takes the requested languages as they are and is not
    // skipped.
    bool isFallbackModel;
    // The language a fallback model must support to be used at all; without a match the model is
    // skipped whatever else was requested.
    std::string preferred;
    Languages requested;
    Languages supported;
    std::optional<Languages> kept;  // none: the attempt skips its model
    Languages omitted;
};

std::ostream& operator<<(std::ostream& out, const FilterCase& row) { return out << row.name; }

class FilterLanguagesTest : public ::testing::TestWithParam<FilterCase> {
protected:
    RecognitionTrace trace{"L", "Configuration: test", std::nullopt};
};

TEST_P(FilterLanguagesTest, ChoosesTheLanguagesAndRecordsTheChoice) {
    const auto& row = GetParam();
    ScopedCapabilityProfile profile(CapabilityProfile{row.version});
    // The choice is written into the latest attempt, so one has to be open before filtering.
    trace.beginAttempt(Backend::automatic);

    const auto kept = filterLanguages(row.requested, row.supported, row.preferred, row.isFallbackModel, trace);

    EXPECT_EQ(kept, row.kept);
    const auto& attempt = trace.attempts.back();
    EXPECT_EQ(attempt.supportedLanguages, row.supported);
    EXPECT_EQ(attempt.omittedLanguages, row.omitted);
    // A skipped attempt records an empty language list and lists everything requested as omitted.
    EXPECT_EQ(attempt.languages, row.kept.value_or(Languages{}));
    EXPECT_EQ(attempt.skipsModel, !row.kept.has_value());
    if (row.kept) {
        EXPECT_FALSE(attempt.skipReason.has_value());
    } else {
        EXPECT_EQ(attempt.skipReason, "Selected language " + row.preferred + " is not supported by this model");
    }
}

// Kept languages follow the order of the request but use the model's spelling. Requested zh-TW and
// en-US against en-US, zh-Hant, zh-TW give zh-Hant and en-US, because zh-TW has the key zh-hant
// and zh-Hant is the first supported entry with it. Two requests with the same match are kept
// once. If no requested language matches, the match of the preferred one is asked for alone, so
// en-GB yields en-US while de-DE and it-IT are omitted.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterLanguagesTest,
    ::testing::Values(
        FilterCase{"PrimaryAsksForWhatWasRequestedUnfiltered", 15, false, "en-US", {"fr-FR", "xx-YY"},
                   {"en-US", "fr-FR"}, Languages{"fr-FR", "xx-YY"}, {}},
        FilterCase{"PrimaryRunsEvenWithoutThePreferredLanguage", 15, false, "ja-JP", {"de-DE"}, {"en-US"},
                   Languages{"de-DE"}, {}},
        FilterCase{"FallbackKeepsTheModelsSpellingAndOmitsTheRest", 15, true, "en-US", {"en-GB", "de-DE"},
                   {"en-US", "fr-FR"}, Languages{"en-US"}, {"de-DE"}},
        FilterCase{"BritishAndAmericanEnglishKeepAmericanOnce", 15, true, "en-US", {"en-GB", "en-US"}, {"en-US"},
                   Languages{"en-US"}, {}},
        FilterCase{"FallbackWithoutThePreferredLanguageIsSkipped", 15, true, "ja-JP", {"ja-JP", "en-US"},
                   {"en-US", "fr-FR"}, std::nullopt, {"ja-JP", "en-US"}},
        FilterCase{"NothingRequestedIsSupportedSoThePreferredLanguageAlone", 15, true, "en-GB", {"de-DE", "it-IT"},
                   {"fr-FR", "en-US"}, Languages{"en-US"}, {"de-DE", "it-IT"}},
        FilterCase{"AnEmptyRequestAsksForThePreferredLanguage", 15, true, "fr-CA", {}, {"en-US", "fr-FR"},
                   Languages{"fr-FR"}, {}},
        FilterCase{"TheFirstMatchInTheModelsOrderWins", 15, true, "zh-Hant", {"zh-TW", "en-US"},
                   {"en-US", "zh-Hant", "zh-TW"}, Languages{"zh-Hant", "en-US"}, {}},
        FilterCase{"TraditionalAndSimplifiedChineseNeverMatch", 15, true, "zh-Hans", {"zh-TW"}, {"zh-Hans"},
                   Languages{"zh-Hans"}, {"zh-TW"}},
        FilterCase{"LetterCaseDoesNotMatter", 15, true, "EN-us", {"FR-fr"}, {"en-US", "fr-FR"}, Languages{"fr-FR"},
                   {}},
        FilterCase{"MinimalIdentifiersOfTheNewerRequestMatch", 15, true, "en-US", {"en", "zh-TW"},
                   {"en", "zh", "zh-TW"}, Languages{"en", "zh-TW"}, {}},
        FilterCase{"Version12MatchesEnglishWithoutAScript", 12, true, "en-US", {"en-GB"}, {"en-US"},
                   Languages{"en-US"}, {}},
        FilterCase{"Version12ReadsTheScriptOfChineseFromTheRegion", 12, true, "zh-CN", {"zh-TW", "zh"},
                   {"zh-Hant", "zh-Hans"}, Languages{"zh-Hant", "zh-Hans"}, {}},
        FilterCase{"Version12SkipsAModelWithoutThePreferredLanguage", 12, true, "zh-TW", {"en-US"}, {"zh-Hans"},
                   std::nullopt, {"en-US"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Recording is optional: with no attempt open, the choice is still returned, both for a kept
// language and for a skip, and filtering does not add an attempt of its own.
TEST(FilterLanguages, DecidesTheSameWhenTheTraceHasNoAttemptYet) {
    RecognitionTrace trace("L", "Configuration: test", std::nullopt);
    EXPECT_EQ(filterLanguages({"en-GB", "de-DE"}, {"en-US"}, "en-US", true, trace), Languages{"en-US"});
    EXPECT_EQ(filterLanguages({"en-US"}, {"fr-FR"}, "en-US", true, trace), std::nullopt);
    EXPECT_TRUE(trace.attempts.empty());
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
