/*
 * Checks how text recognition requests are filled from the stored settings, the system number and
 * the languages and revisions the recognizer reports. The fixture swaps in a fake recognizer and
 * an in-memory settings store; a test then writes settings, pins a system number where it matters,
 * builds a request and compares its fields. The legacy request holds its languages as strings and
 * the newer one as Language values, so the latter pass through identifiersOf before they are
 * compared. The tests for word and identifier parsing call their functions directly and need no
 * fixture.
 */
#include "Corvane/pipeline/requests/CustomWords.h"
#include "Corvane/pipeline/requests/LanguageIdentifiers.h"
#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"
#include "Corvane/pipeline/requests/RecognitionRequestConfiguration.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNError.h"
#include "platform/vision/fake/FakeRecognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvane::pipeline {
namespace {

using platform::CapabilityProfile;
using platform::ScopedCapabilityProfile;
using platform::vision::FakeRecognizer;
using platform::vision::Language;
using platform::vision::RecognitionLevel;
using Strings = std::vector<std::string>;

std::vector<Language> languages(const Strings& identifiers) {
    std::vector<Language> result;
    for (const auto& identifier : identifiers) result.emplace_back(identifier);
    return result;
}

Strings identifiersOf(const std::vector<Language>& list) {
    Strings result;
    for (const auto& language : list) result.push_back(language.identifier());
    return result;
}

TEST(CustomWords, SpacesGoAndEveryCommaSplits) {
    // Spaces go even inside a word, so "New York" becomes "NewYork". Splitting keeps empty pieces:
    // two commas alone give three empty words. The last case holds a no-break space (bytes C2 A0),
    // which is not treated as a space and stays in its word.
    const std::vector<std::pair<std::string, Strings>> cases{
        {"alpha, beta", {"alpha", "beta"}},
        {"New York,Paris", {"NewYork", "Paris"}},
        {"word,", {"word", ""}},
        {",,", {"", "", ""}},
        {" ", {""}},
        {"caf\xC3\xA9,\xC2\xA0x", {"caf\xC3\xA9", "\xC2\xA0x"}},
    };
    for (const auto& [setting, words] : cases) EXPECT_EQ(parsedCustomWords(setting), words) << setting;
}

TEST(LanguageIdentifiers, ScriptsOnlyWhereACodeRepeats) {
    // zh occurs twice, so both entries keep their script; the codes that occur once keep their
    // region, and the input order is preserved.
    EXPECT_EQ(languageIdentifiers(languages({"en-US", "zh-Hans", "zh-Hant", "fr-FR", "pt-BR", "de"})),
              (Strings{"en-US", "zh-Hans", "zh-Hant", "fr-FR", "pt-BR", "de"}));
    // A single zh entry loses its script, so zh-Hans comes out as plain zh.
    EXPECT_EQ(languageIdentifiers(languages({"zh-Hans", "ja"})), (Strings{"zh", "ja"}));
    // With a repeated code the script is enough to tell the entries apart, and the region is
    // dropped.
    EXPECT_EQ(languageIdentifiers(languages({"zh-Hant-TW", "zh-Hans-CN"})), (Strings{"zh-Hant", "zh-Hans"}));
    EXPECT_EQ(languageIdentifiers({}), Strings{});
    // Entries of one code keep their input order, even with en-US standing between the two zh
    // entries.
    const auto byCode = languagesByCode(languages({"zh-Hans", "en-US", "zh-Hant"}));
    // This must stop the test on failure, because at("zh") below throws when the group is absent.
    ASSERT_EQ(byCode.count("zh"), 1u);
    EXPECT_EQ(identifiersOf(byCode.at("zh")), (Strings{"zh-Hans", "zh-Hant"}));
    EXPECT_EQ(identifiersOf(byCode.at("en")), (Strings{"en-US"}));
}

class RequestConfiguration : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs after the members are built, so these calls reach the fake recognizer and the
        // in-memory store. The language is written explicitly because the key's own default
        // follows the machine's locale.
        recognizer->setSupportedLanguages({"en-US", "fr-FR", "de-DE"});
        SettingsKeys::recognitionLanguage().set("en-US");
    }

    // Kept as a member so that tests can change what the recognizer supports after it is
    // installed. It must stay declared before scopedRecognizer, whose initializer uses it.
    std::shared_ptr<platform::vision::FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
    platform::vision::ScopedDefaultRecognizer scopedRecognizer{recognizer};
    platform::desktop::ScopedStandardUserDefaults scopedDefaults{std::make_shared<platform::desktop::InMemoryUserDefaults>()};
};

// The first two fields are the input, the last two the expected request.
struct LegacyCase {
    int system;
    bool detectSetting;
    int revision;
    bool detects;
};

TEST_F(RequestConfiguration, OlderRequestRevisionAndLanguageDetectionFollowTheSystem) {
    // On system 12 the revision is 2 and detection stays off even when the setting is on. From 13
    // the revision is 3 and detection follows the setting.
    const std::vector<LegacyCase> cases{
        {12, true, 2, false}, {12, false, 2, false}, {13, true, 3, true},
        {13, false, 3, false}, {14, true, 3, true},  {15, true, 3, true},
    };
    for (const auto& c : cases) {
        // The profile has to be a named object: a temporary would end at the semicolon, before the
        // request is built.
        ScopedCapabilityProfile profile(CapabilityProfile{c.system});
        SettingsKeys::isAutomaticallyDetectLanguageEnabled().set(c.detectSetting);
        const auto request = makeLegacyTextRequest();
        EXPECT_EQ(request.revision, c.revision) << c.system;
        EXPECT_EQ(request.automaticallyDetectsLanguage, c.detects) << c.system << " " << c.detectSetting;
        EXPECT_EQ(request.recognitionLevel, RecognitionLevel::accurate);
    }
}

TEST_F(RequestConfiguration, AnUnsupportedRevisionFallsBackToTheDefault) {
    ScopedCapabilityProfile profile(CapabilityProfile{14});
    // System 14 would otherwise get revision 3, as the table above shows; with only 1 and 2
    // supported the request ends up at 2.
    recognizer->setSupportedRevisions({1, 2});
    EXPECT_EQ(makeLegacyTextRequest().revision, 2);
    // Below revision 2 the languages are left as the request has them.
    recognizer->setSupportedRevisions({1});
    // de-DE is also in the supported list, so applying the languages would give de-DE, en-US,
    // fr-FR instead of the single en-US expected below.
    SettingsKeys::recognitionLanguage().set("de-DE");
    const auto request = makeLegacyTextRequest();
    EXPECT_EQ(request.revision, 1);
    EXPECT_EQ(request.recognitionLanguages, Strings{"en-US"});
}

TEST_F(RequestConfiguration, TheCompletionHandlerIsKept) {
    int calls = 0;
    const auto request = makeLegacyTextRequest([&calls](auto&, const auto&) { ++calls; });
    ASSERT_TRUE(request.completionHandler());
    // The request is const, so a copy provides an object the handler can take by mutable
    // reference.
    auto copy = request;
    request.completionHandler()(copy, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(makeLegacyTextRequest().completionHandler());
}

TEST_F(RequestConfiguration, CustomWordsTurnOnLanguageCorrection) {
    SettingsKeys::customWords().set("Corvane, New York,");
    const auto legacy = makeLegacyTextRequest();
    EXPECT_EQ(legacy.customWords, (Strings{"Corvane", "NewYork", ""}));
    EXPECT_TRUE(legacy.usesLanguageCorrection);
    const auto newer = makeTextRequest();
    EXPECT_EQ(newer.customWords, (Strings{"Corvane", "NewYork", ""}));
    EXPECT_TRUE(newer.usesLanguageCorrection);

    SettingsKeys::customWords().set("");
    EXPECT_TRUE(makeLegacyTextRequest().customWords.empty());
    EXPECT_TRUE(makeTextRequest().customWords.empty());
}

TEST_F(RequestConfiguration, NewerRequestSetsDetectionEitherWay) {
    // Both values are tried so that a request that merely starts out with one of them cannot pass.
    for (bool setting : {true, false}) {
        SettingsKeys::isAutomaticallyDetectLanguageEnabled().set(setting);
        EXPECT_EQ(makeTextRequest().automaticallyDetectsLanguage, setting);
    }
}

struct LanguageOrderCase {
    std::string preferred;
    Strings expected;
};

TEST_F(RequestConfiguration, ThePreferredLanguageGoesFirst) {
    // The preferred language is moved, not duplicated: de-DE leaves the last place and the others
    // keep their order. nl-NL is not supported, so it is not added and the list stays as the
    // recognizer gives it.
    const std::vector<LanguageOrderCase> cases{
        {"de-DE", {"de-DE", "en-US", "fr-FR"}},
        {"en-US", {"en-US", "fr-FR", "de-DE"}},
        {"nl-NL", {"en-US", "fr-FR", "de-DE"}},
    };
    for (const auto& c : cases) {
        SettingsKeys::recognitionLanguage().set(c.preferred);
        EXPECT_EQ(makeLegacyTextRequest().recognitionLanguages, c.expected) << c.preferred;
        EXPECT_EQ(identifiersOf(makeTextRequest().recognitionLanguages), c.expected) << c.preferred;
    }
}

TEST_F(RequestConfiguration, ScriptsAreComparedAsLanguages) {
    // Two entries share the code zh, so matching by code alone could put zh-Hans first instead of
    // the stored zh-Hant.
    recognizer->setSupportedLanguages({"en-US", "zh-Hans", "zh-Hant"});
    SettingsKeys::recognitionLanguage().set("zh-Hant");
    EXPECT_EQ(makeLegacyTextRequest().recognitionLanguages, (Strings{"zh-Hant", "en-US", "zh-Hans"}));
    EXPECT_EQ(identifiersOf(makeTextRequest().recognitionLanguages), (Strings{"zh-Hant", "en-US", "zh-Hans"}));
    ScopedCapabilityProfile profile(CapabilityProfile{15});
    EXPECT_EQ(preferredRecognitionLanguageIdentifiers(), (Strings{"zh-Hant", "en-US", "zh-Hans"}));
    // Only the preferred list is reordered; the supported list keeps the recognizer's order.
    EXPECT_EQ(supportedRecognitionLanguageIdentifiers(), (Strings{"en-US", "zh-Hans", "zh-Hant"}));
}

TEST_F(RequestConfiguration, WithoutALanguageListTheRequestKeepsItsDefault) {
    // When the recognizer fails to list its languages, the stored de-DE is not forced in: both
    // requests stay at en-US.
    recognizer->setSupportedLanguagesError(
        platform::makeError(std::string(platform::VNErrorDomain), platform::vision::VNErrorInternalError));
    SettingsKeys::recognitionLanguage().set("de-DE");
    EXPECT_EQ(makeLegacyTextRequest().recognitionLanguages, Strings{"en-US"});
    EXPECT_EQ(identifiersOf(makeTextRequest().recognitionLanguages), Strings{"en-US"});
    // Unlike the requests, these functions have no fallback language, so their callers must cope
    // with an empty list.
    for (int system : {14, 15}) {
        ScopedCapabilityProfile profile(CapabilityProfile{system});
        EXPECT_TRUE(supportedRecognitionLanguageIdentifiers().empty()) << system;
        EXPECT_TRUE(preferredRecognitionLanguageIdentifiers().empty()) << system;
    }
}

TEST_F(RequestConfiguration, LanguageListsComeFromTheSystemsRequestKind) {
    // Each revision gets a different list, so the result reveals which revision was asked.
    recognizer->setSupportedLanguages(2, RecognitionLevel::accurate, {"en-US", "fr-FR"});
    recognizer->setSupportedLanguages(3, RecognitionLevel::accurate, {"en-US", "zh-Hans", "zh-Hant", "de-DE"});
    SettingsKeys::recognitionLanguage().set("de-DE");
    struct Case {
        int system;
        Strings supported;
        Strings preferred;
    };
    // System 12 gets the revision 2 list, which lacks de-DE, so the preferred order equals the
    // supported one. Systems 14 and 15 get the revision 3 list, where de-DE moves from last to
    // first.
    const std::vector<Case> cases{
        {12, {"en-US", "fr-FR"}, {"en-US", "fr-FR"}},
        {14, {"en-US", "zh-Hans", "zh-Hant", "de-DE"}, {"de-DE", "en-US", "zh-Hans", "zh-Hant"}},
        {15, {"en-US", "zh-Hans", "zh-Hant", "de-DE"}, {"de-DE", "en-US", "zh-Hans", "zh-Hant"}},
    };
    for (const auto& c : cases) {
        ScopedCapabilityProfile profile(CapabilityProfile{c.system});
        EXPECT_EQ(supportedRecognitionLanguageIdentifiers(), c.supported) << c.system;
        EXPECT_EQ(preferredRecognitionLanguageIdentifiers(), c.preferred) << c.system;
    }
}

}  // namespace
}  // namespace corvane::pipeline
