/*
 * Checks, case by case, how the locale variables become an ordered list of language tags. Each
 * case sets LANGUAGE, LC_ALL, LC_MESSAGES and LANG through scoped guards, calls
 * preferredLanguages() and compares the whole list, so the order counts too.
 */
#include "platform/desktop/PreferredLanguages.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::desktop {
namespace {

using corvane::test::ScopedEnvironment;
using Value = std::optional<std::string>;

struct EnvironmentCase {
    const char* name;
    // std::nullopt stands for a variable that is not set, which is kept apart from one set to an
    // empty string.
    Value language, all, messages, lang;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failed case would be shown as
// raw bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class PreferredLanguages : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(PreferredLanguages, ComeFromTheLocaleEnvironment) {
    const auto& c = GetParam();
    ScopedEnvironment language("LANGUAGE", c.language);
    ScopedEnvironment all("LC_ALL", c.all);
    ScopedEnvironment messages("LC_MESSAGES", c.messages);
    ScopedEnvironment lang("LANG", c.lang);
    EXPECT_EQ(preferredLanguages(), c.expected);
}

// Of LC_ALL, LC_MESSAGES and LANG the first one with text counts, so an empty LC_ALL gives way to
// LC_MESSAGES. The entries of LANGUAGE come before it and empty ones are skipped: pt_BR:fr::en
// with LANG de_DE.UTF-8 gives pt-BR, fr, en, de-DE. Repeats are judged without the encoding, which
// makes de_DE and de_DE.UTF-8 one entry.
INSTANTIATE_TEST_SUITE_P(
    Environments, PreferredLanguages,
    ::testing::Values(
        EnvironmentCase{"NothingSet", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
        EnvironmentCase{"LangWithEncoding", std::nullopt, std::nullopt, std::nullopt, "zh_TW.UTF-8", {"zh-TW"}},
        EnvironmentCase{"ModifierDropped", std::nullopt, std::nullopt, std::nullopt, "sr_RS.UTF-8@latin", {"sr-RS"}},
        EnvironmentCase{"CIsEnglish", std::nullopt, std::nullopt, std::nullopt, "C.UTF-8", {"en"}},
        EnvironmentCase{"PosixIsEnglish", std::nullopt, "POSIX", std::nullopt, "de_DE.UTF-8", {"en"}},
        EnvironmentCase{"AllBeforeMessagesBeforeLang", std::nullopt, "fr_FR.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8",
                        {"fr-FR"}},
        EnvironmentCase{"MessagesBeforeLang", std::nullopt, "", "de_DE.UTF-8", "it_IT.UTF-8", {"de-DE"}},
        EnvironmentCase{"LanguageListFirst", "pt_BR:fr::en", std::nullopt, std::nullopt, "de_DE.UTF-8",
                        {"pt-BR", "fr", "en", "de-DE"}},
        EnvironmentCase{"RepeatsDropped", "de_DE:de_DE.UTF-8", std::nullopt, std::nullopt, "de_DE.UTF-8",
                        {"de-DE"}},
        EnvironmentCase{"EmptyLanguageIgnored", "", std::nullopt, std::nullopt, "ja_JP.eucJP", {"ja-JP"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace platform::desktop
