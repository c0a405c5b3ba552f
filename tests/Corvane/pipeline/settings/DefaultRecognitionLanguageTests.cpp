/*
 * Checks how a user's language preferences and the system number become the default recognition
 * language. A table passes preference lists directly, while the second test calls the function
 * without arguments, so that the answer comes from environment variables that are set or cleared
 * for each block. In both, a preference that cannot be matched ends as en-US.
 */
#include "Corvane/pipeline/settings/DefaultRecognitionLanguage.h"
#include "platform/foundation/CapabilityProfile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::pipeline {
namespace {

using platform::CapabilityProfile;
using platform::ScopedCapabilityProfile;

struct LanguageCase {
    std::vector<std::string> preferred;
    int system;
    std::string expected;
};

TEST(DefaultRecognitionLanguage, FollowsTheFirstPreferredLanguage) {
    // Letter case and the choice of "_" or "-" do not matter. For zh, the regions TW, HK and MO
    // lead to Hant and the other forms without a script to Hans. Some languages need a minimum
    // system: ko-KR gives en-US on 12 but ko-KR on 13. Only the first entry counts, so nl followed
    // by de gives en-US although German is known.
    const std::vector<LanguageCase> cases{
        {{"zh_TW"}, 15, "zh-Hant"},
        {{"zh-Hant-TW"}, 12, "zh-Hant"},
        {{"zh-HK"}, 15, "zh-Hant"},
        {{"zh-MO"}, 15, "zh-Hant"},
        {{"zh-CN"}, 15, "zh-Hans"},
        {{"zh-Hans"}, 15, "zh-Hans"},
        {{"zh"}, 15, "zh-Hans"},
        {{"zh-SG"}, 15, "zh-Hans"},
        {{"yue-Hant-HK"}, 13, "yue-Hant"},
        {{"yue-Hant-HK"}, 12, "en-US"},
        {{"yue"}, 15, "yue-Hans"},
        {{"ko-KR"}, 12, "en-US"},
        {{"ko-KR"}, 13, "ko-KR"},
        {{"ja-JP"}, 13, "ja-JP"},
        {{"ru"}, 13, "ru-RU"},
        {{"uk-UA"}, 13, "uk-UA"},
        {{"th-TH"}, 13, "en-US"},
        {{"th-TH"}, 14, "th-TH"},
        {{"vi-VN"}, 14, "vi-VT"},
        {{"ars"}, 14, "en-US"},
        {{"ars"}, 15, "ars-SA"},
        {{"ar-EG"}, 15, "ar-SA"},
        {{"EN-gb"}, 12, "en-US"},
        {{"pt-PT"}, 12, "pt-BR"},
        {{"fr-CA"}, 12, "fr-FR"},
        {{"de_AT"}, 12, "de-DE"},
        {{"es-MX"}, 12, "es-ES"},
        {{"it"}, 12, "it-IT"},
        {{"nl-NL"}, 15, "en-US"},
        {{"nl", "de"}, 15, "en-US"},
        {{}, 15, "en-US"},
        {{"-_-"}, 15, "en-US"},
        {{"__zh__tw"}, 15, "zh-Hant"},
    };
    for (const auto& c : cases) {
        ScopedCapabilityProfile profile(CapabilityProfile{c.system});
        // The message guards against an empty list, on which front() would be undefined.
        EXPECT_EQ(defaultRecognitionLanguage(c.preferred), c.expected)
            << (c.preferred.empty() ? "(none)" : c.preferred.front()) << " on " << c.system;
    }
}

TEST(DefaultRecognitionLanguage, ReadsTheDesktopLanguageSettings) {
    using corvane::test::ScopedEnvironment;
    // Cleared for the whole test, so that values from the machine running it cannot decide the
    // result.
    ScopedEnvironment all("LC_ALL", std::nullopt);
    ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    {
        ScopedEnvironment language("LANGUAGE", std::nullopt);
        ScopedEnvironment lang("LANG", "zh_TW.UTF-8");
        EXPECT_EQ(defaultRecognitionLanguage(), "zh-Hant");
    }
    {
        // The first entry of the colon-separated LANGUAGE list is used, even though LANG is the C
        // locale.
        ScopedEnvironment language("LANGUAGE", "de:fr");
        ScopedEnvironment lang("LANG", "C.UTF-8");
        EXPECT_EQ(defaultRecognitionLanguage(), "de-DE");
    }
    {
        ScopedEnvironment language("LANGUAGE", std::nullopt);
        // POSIX names no language, so the result is the same as with no variable set.
        ScopedEnvironment lang("LANG", "POSIX");
        EXPECT_EQ(defaultRecognitionLanguage(), "en-US");
    }
    {
        ScopedEnvironment language("LANGUAGE", std::nullopt);
        ScopedEnvironment lang("LANG", std::nullopt);
        EXPECT_EQ(defaultRecognitionLanguage(), "en-US");
    }
}

}  // namespace
}  // namespace corvane::pipeline
