/*
 * Checks the settings keys against stores that are swapped in as the standard one: the string each
 * key is stored under, its default, how foreign values are read, and resetting. Most tests use a
 * fixture with a fresh in-memory store, and others read or write a real settings file. A key is
 * made once per process and registers its default at that moment, so the tests of first use run in
 * a child process. The child does its own checks and reports them to the parent only through its
 * exit code.
 */
#include "Corvane/pipeline/settings/PlainSettings.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/desktop/SettingsFileUserDefaults.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace corvane::pipeline {
namespace {

using platform::desktop::DefaultsValue;
using platform::desktop::InMemoryUserDefaults;
using platform::desktop::ScopedStandardUserDefaults;

class Settings : public ::testing::Test {
protected:
    // Held by the fixture so that tests can read and write raw values underneath the keys. It must
    // be declared before scoped, which is built from it.
    std::shared_ptr<InMemoryUserDefaults> store = std::make_shared<InMemoryUserDefaults>();
    ScopedStandardUserDefaults scoped{store};
};

// Expects that nothing has been written for the key, since value() must then equal the default.
// The type of defaultValue matters too, which is why integer defaults are passed as std::int64_t.
template <typename Key, typename Value>
void expectKey(const Key& key, const std::string& name, const Value& defaultValue) {
    EXPECT_EQ(key.name(), name);
    EXPECT_EQ(key.defaultValue(), defaultValue) << name;
    EXPECT_EQ(key.value(), defaultValue) << name;
}

TEST_F(Settings, KeysHaveTheirStringsAndDefaults) {
    using K = SettingsKeys;
    // The strings are part of the stored data, mixed capitals and spelling included: a changed
    // string would no longer find values saved under the old one.
    expectKey(K::clipboardKey(), "clipboardKey", std::string());
    expectKey(K::keepHistoryKey(), "keepHistoryKey", false);
    expectKey(K::textToSpeech(), "textToSpeech", false);
    expectKey(K::permissions(), "Permissions", false);
    expectKey(K::lineSettings(), "LineSettings", true);
    expectKey(K::isFirstTimeLaunch(), "isFirstTimeLaunch", true);
    expectKey(K::customWords(), "CustomWords", std::string());
    expectKey(K::disableSuccessNotifications(), "DisableSuccessNotifications", false);
    expectKey(K::previousCaptureAread(), "PreviousCaptureAread", std::string());
    expectKey(K::ttsSpeedRate(), "ttsSpeedRate", std::int64_t{180});
    expectKey(K::isAdditativeClipboardClearHistoryEnabled(), "IsAdditativeClipboardClearHistoryEnabled", false);
    expectKey(K::lastPasteboardChangeCount(), "lastPasteboardChangeCount", std::int64_t{-1});
    expectKey(K::isOpenLinksEnabled(), "isOpenLinksEnabled", false);
    expectKey(K::isTriggeredWithTexttoSpeechShortcut(), "isTriggeredWithTexttoSpeechShortcut", false);
    expectKey(K::textNoDetectedCount(), "textNoDetectedCount", std::int64_t{0});
    expectKey(K::isAutomaticallyDetectLanguageEnabled(), "isAutomaticallyDetectLanguageEnabled", true);
    // This default depends on the locale, so it is compared with the key's own default instead of
    // a literal.
    EXPECT_EQ(K::recognitionLanguage().name(), "RecognitionLanguage");
    EXPECT_EQ(K::recognitionLanguage().value(), K::recognitionLanguage().defaultValue());
}

TEST_F(Settings, WrittenValuesAreStoredUnderThePlainKeyString) {
    SettingsKeys::keepHistoryKey().set(true);
    SettingsKeys::lastPasteboardChangeCount().set(42);
    SettingsKeys::clipboardKey().set("first\nsecond");
    // Reading the store directly shows the exact name and kind that were written: the plain 42 is
    // held as a 64-bit integer.
    EXPECT_EQ(store->object("keepHistoryKey"), DefaultsValue(true));
    EXPECT_EQ(store->object("lastPasteboardChangeCount"), DefaultsValue(std::int64_t{42}));
    EXPECT_EQ(store->object("clipboardKey"), DefaultsValue(std::string("first\nsecond")));
    EXPECT_TRUE(SettingsKeys::keepHistoryKey().value());
    EXPECT_EQ(SettingsKeys::lastPasteboardChangeCount().value(), 42);
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "first\nsecond");
}

TEST_F(Settings, ResetBringsTheDefaultsBack) {
    SettingsKeys::clipboardKey().set("accumulated");
    SettingsKeys::lineSettings().set(false);
    SettingsKeys::ttsSpeedRate().set(90);
    SettingsKeys::reset(SettingsKeys::clipboardKey());
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "");
    // Resetting one key leaves the others alone, so the false written above is still there.
    EXPECT_FALSE(SettingsKeys::lineSettings().value());
    // Several keys of different value types can be reset in one call.
    SettingsKeys::reset(SettingsKeys::lineSettings(), SettingsKeys::ttsSpeedRate());
    EXPECT_TRUE(SettingsKeys::lineSettings().value());
    EXPECT_EQ(SettingsKeys::ttsSpeedRate().value(), 180);
}

TEST_F(Settings, AStoredValueOfAnotherKindReadsAsTheDefault) {
    // None of these converts to its key's kind: "fast" is no number, "maybe" is no boolean, and
    // the integer 7 is not turned into the text "7".
    store->set("ttsSpeedRate", std::string("fast"));
    store->set("LineSettings", std::string("maybe"));
    store->set("CustomWords", std::int64_t{7});
    EXPECT_EQ(SettingsKeys::ttsSpeedRate().value(), 180);
    EXPECT_TRUE(SettingsKeys::lineSettings().value());
    EXPECT_EQ(SettingsKeys::customWords().value(), "");
    // The spellings a settings file gives back are read as what they mean.
    store->set("ttsSpeedRate", std::string("120"));
    // The default is true, so reading false proves that the text was understood and not replaced
    // by the default.
    store->set("LineSettings", std::string("false"));
    EXPECT_EQ(SettingsKeys::ttsSpeedRate().value(), 120);
    EXPECT_FALSE(SettingsKeys::lineSettings().value());
}

// The file is written as raw text because these values could not be produced through the typed
// keys. keepHistoryKey is the control: its default is false, so reading true shows that the file
// was really loaded.
TEST(SettingsInAFile, ValuesThatDoNotReadAsTheirKindFallBackToTheirDefaults) {
    const corvane::test::TemporaryFolder folder;
    const auto file = folder / "app.test.Corvane.conf";
    corvane::test::writeFile(file,
                             "[General]\n"
                             "ttsSpeedRate=fast\n"
                             "LineSettings=maybe\n"
                             "lastPasteboardChangeCount=\n"
                             "textToSpeech=@Variant(\\0\\0\\0\\x1\\0\\x1)\n"
                             "keepHistoryKey=true\n");
    // Declared after folder, so the standard store is switched back before the folder is
    // destroyed.
    ScopedStandardUserDefaults scoped(std::make_shared<platform::desktop::SettingsFileUserDefaults>(file));
    EXPECT_EQ(SettingsKeys::ttsSpeedRate().value(), 180);
    EXPECT_TRUE(SettingsKeys::lineSettings().value());
    EXPECT_EQ(SettingsKeys::lastPasteboardChangeCount().value(), -1);
    // A serialized variant holding true is never unpacked: the default (false) applies.
    EXPECT_FALSE(SettingsKeys::textToSpeech().value());
    EXPECT_TRUE(SettingsKeys::keepHistoryKey().value());
}

// Values are looked up on each call, so a later write to Sound shows at once. The text "YES"
// counts as true.
TEST_F(Settings, PlainSettingsAreFalseUnlessWritten) {
    EXPECT_FALSE(PlainSettings::sound());
    EXPECT_FALSE(PlainSettings::disableOCRWarmUp());
    store->set("Sound", true);
    store->set("CorvaneDisableOCRWarmUp", std::string("YES"));
    EXPECT_TRUE(PlainSettings::sound());
    EXPECT_TRUE(PlainSettings::disableOCRWarmUp());
    store->set("Sound", false);
    EXPECT_FALSE(PlainSettings::sound());
}

// Registration happens once per process, when a key is first used: the checks run in a
// fresh process of their own.
class SettingsInAFreshProcess : public ::testing::Test {
protected:
    // The threadsafe style runs the test binary anew for the child, so no key exists there yet. A
    // plain fork would inherit the keys that earlier tests had already made.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// std::exit does not unwind the stack, so destructors of the caller's local objects do not run.
// Anything that needs cleaning up must leave its scope before this call.
void exitWith(bool passed) { std::exit(passed ? 0 : 1); }

TEST_F(SettingsInAFreshProcess, AKeyRegistersItsDefaultOnFirstUseOnly) {
    // Merely obtaining the key is enough to register its default, hence the discarded result.
    // Other keys stay unregistered until they are used themselves, and reading a plain setting
    // registers nothing.
    EXPECT_EXIT(
        {
            auto fresh = std::make_shared<InMemoryUserDefaults>();
            platform::desktop::UserDefaults::setStandard(fresh);
            const bool nothingBefore = !fresh->object("LineSettings") && !fresh->object("ttsSpeedRate");
            (void)SettingsKeys::lineSettings();
            const bool registered = fresh->boolValue("LineSettings") == true;
            const bool othersUntouched = !fresh->object("ttsSpeedRate") && !fresh->object("Sound") &&
                                         !fresh->object("CorvaneDisableOCRWarmUp");
            (void)PlainSettings::sound();
            const bool plainNotRegistered = !fresh->object("Sound");
            exitWith(nothingBefore && registered && othersUntouched && plainNotRegistered);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingsInAFreshProcess, ThreadsRacingToTheFirstUseShareOneKey) {
    // Eight threads ask for the same key, and their pointers are compared after the joins. Equal
    // addresses mean that only one key object was made.
    EXPECT_EXIT(
        {
            auto fresh = std::make_shared<InMemoryUserDefaults>();
            platform::desktop::UserDefaults::setStandard(fresh);
            std::vector<const void*> seen(8);
            std::vector<std::thread> threads;
            for (std::size_t t = 0; t < seen.size(); ++t) {
                // Each thread writes only its own element of a vector that is already full size,
                // so no lock is needed.
                threads.emplace_back([&seen, t] { seen[t] = &SettingsKeys::customWords(); });
            }
            for (auto& thread : threads) thread.join();
            bool same = true;
            for (const void* key : seen) same = same && key == seen.front();
            exitWith(same && fresh->stringValue("CustomWords") == "");
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingsInAFreshProcess, TheLanguageDefaultFollowsTheLocaleWhenTheKeyIsMade) {
    // The environment must be prepared before the key is first touched. zh_TW then fixes the
    // default as zh-Hant, the switch to de_DE changes nothing, and a written fr-FR takes
    // precedence over the default. The changes stay in the child, so the parent's environment is
    // untouched.
    EXPECT_EXIT(
        {
            platform::desktop::UserDefaults::setStandard(std::make_shared<InMemoryUserDefaults>());
            ::unsetenv("LANGUAGE");
            ::unsetenv("LC_ALL");
            ::unsetenv("LC_MESSAGES");
            ::setenv("LANG", "zh_TW.UTF-8", 1);
            const bool traditional = SettingsKeys::recognitionLanguage().value() == "zh-Hant";
            // Made once: a later change of the locale does not move the default.
            ::setenv("LANG", "de_DE.UTF-8", 1);
            const bool kept = SettingsKeys::recognitionLanguage().defaultValue() == "zh-Hant";
            SettingsKeys::recognitionLanguage().set("fr-FR");
            const bool storedWins = SettingsKeys::recognitionLanguage().value() == "fr-FR";
            exitWith(traditional && kept && storedWins);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SettingsInAFreshProcess, RegisteredDefaultsNeverReachTheSettingsFile) {
    // Defaults can be read through the keys, yet only the value that was set appears in the file,
    // and it must be there as soon as set returns. The inner block exists because exitWith skips
    // destructors: the folder has to be destroyed first. Before that, the standard store is
    // replaced so that it no longer refers to a file in the folder.
    EXPECT_EXIT(
        {
            bool passed = false;
            {
                const corvane::test::TemporaryFolder folder;
                const auto file = folder / "app.test.Corvane.conf";
                platform::desktop::UserDefaults::setStandard(std::make_shared<platform::desktop::SettingsFileUserDefaults>(file));
                const bool defaults =
                    SettingsKeys::lineSettings().value() && SettingsKeys::ttsSpeedRate().value() == 180;
                SettingsKeys::keepHistoryKey().set(true);
                const std::string text = corvane::test::readFile(file);
                passed = defaults && text.find("keepHistoryKey=true") != std::string::npos &&
                         text.find("LineSettings") == std::string::npos && text.find("ttsSpeedRate") == std::string::npos;
                platform::desktop::UserDefaults::setStandard(std::make_shared<InMemoryUserDefaults>());
            }
            exitWith(passed);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvane::pipeline
