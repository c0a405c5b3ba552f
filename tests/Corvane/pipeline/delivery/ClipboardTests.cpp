/*
 * Covers what happens to a recognized text: copyToClipboard() puts it on the pasteboard, and
 * speakRecognizedText() may read it aloud. Both take their behavior from SettingsKeys, which also
 * keep state between calls: the additive text, the last pasteboard change count and the one-time
 * speech request. The fake desktop records pasteboard events and every voice created, so the order
 * of steps can be checked too.
 */
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace corvane::pipeline {
namespace {

using Keys = SettingsKeys;

class ClipboardTest : public test::DesktopTest {
protected:
    std::optional<QString> pasteboardText() const { return desktop_.pasteboard->string(); }
};

TEST_F(ClipboardTest, WithoutTheAdditiveClipboardEachResultReplacesTheLastAndNothingIsStored) {
    Clipboard::copyToClipboard(QStringLiteral("first"));
    Clipboard::copyToClipboard(QStringLiteral("second"));
    EXPECT_EQ(pasteboardText(), QStringLiteral("second"));
    // Each copy clears the pasteboard before setting the text, and the stored change count depends
    // on that order.
    EXPECT_EQ(desktop_.pasteboard->events, (std::vector<std::string>{"clear", "set", "clear", "set"}));
    EXPECT_EQ(Keys::clipboardKey().value(), "");
    // The count stays at -1 because it is recorded only while the additive clipboard is on.
    EXPECT_EQ(Keys::lastPasteboardChangeCount().value(), -1);
}

TEST_F(ClipboardTest, TheAdditiveClipboardGrowsByABlankLineAndAResultAndThePasteboardHoldsAllOfIt) {
    Keys::keepHistoryKey().set(true);
    Clipboard::copyToClipboard(QStringLiteral("first"));
    EXPECT_EQ(Keys::clipboardKey().value(), "first");
    EXPECT_EQ(pasteboardText(), QStringLiteral("first"));

    Clipboard::copyToClipboard(QStringLiteral("second\nline"));
    // The separator goes between results only: "first", then two newlines, then the new text with
    // its own line break untouched.
    EXPECT_EQ(Keys::clipboardKey().value(), "first\n\nsecond\nline");
    EXPECT_EQ(pasteboardText(), QStringLiteral("first\n\nsecond\nline"));
}

TEST_F(ClipboardTest, TheAdditiveTextOutlivesTheProcessAndIsContinuedAfterARelaunch) {
    Keys::keepHistoryKey().set(true);
    // Writing the key directly stands for text left by an earlier run, so the next copy must read
    // the stored value and not a copy held in memory.
    Keys::clipboardKey().set("kept from last session");
    Clipboard::copyToClipboard(QStringLiteral("new"));
    EXPECT_EQ(pasteboardText(), QStringLiteral("kept from last session\n\nnew"));
}

TEST_F(ClipboardTest, TheStoredChangeCountIsTheOneAfterOurClearSoAPasteCanTellOurTextFromAnothers) {
    desktop_.pasteboard->changeByAnotherProgram(QStringLiteral("someone else's"));
    Keys::keepHistoryKey().set(true);
    Clipboard::copyToClipboard(QStringLiteral("ours"));
    // The other program's change counts as one and our clear as the second. Setting the text must
    // not raise the count again, or the stored 2 would no longer match the pasteboard.
    EXPECT_EQ(Keys::lastPasteboardChangeCount().value(), 2);
    EXPECT_EQ(desktop_.pasteboard->changeCount(), Keys::lastPasteboardChangeCount().value());

    desktop_.pasteboard->changeByAnotherProgram(QStringLiteral("copied elsewhere"));
    EXPECT_NE(desktop_.pasteboard->changeCount(), Keys::lastPasteboardChangeCount().value());
}

// textToSpeech is the lasting setting and oneShot the request for a single result. Either one is
// enough for the text to be spoken.
struct SpeechCase {
    const char* name;
    bool textToSpeech;
    bool oneShot;
    bool spoken;
};

class SpeechChoice : public ClipboardTest, public ::testing::WithParamInterface<SpeechCase> {};

TEST_P(SpeechChoice, SpeaksWhenSpeechIsOnOrAskedForOnceAndUsesUpTheRequest) {
    Keys::textToSpeech().set(GetParam().textToSpeech);
    Keys::isTriggeredWithTexttoSpeechShortcut().set(GetParam().oneShot);
    Keys::ttsSpeedRate().set(240);
    Clipboard::speakRecognizedText(QStringLiteral("hello"));

    // The request is used up even when the lasting setting would have spoken anyway. Left set, it
    // would make a later result speak after speech had been turned off.
    EXPECT_FALSE(Keys::isTriggeredWithTexttoSpeechShortcut().value());
    if (!GetParam().spoken) {
        EXPECT_TRUE(desktop_.voices.empty());
        return;
    }
    ASSERT_EQ(desktop_.voices.size(), 1U);
    // The rate has to reach the voice before the text, so that the text is spoken at the chosen
    // speed from its start.
    EXPECT_EQ(desktop_.voices[0]->calls, (QStringList{"rate 240", "speak hello"}));
    EXPECT_EQ(speechSynthesizer, desktop_.voices[0]);
}

INSTANTIATE_TEST_SUITE_P(Settings, SpeechChoice,
                         ::testing::Values(SpeechCase{"Off", false, false, false}, SpeechCase{"On", true, false, true},
                                           SpeechCase{"AskedOnce", false, true, true},
                                           SpeechCase{"OnAndAskedOnce", true, true, true}),
                         test::CaseName());

TEST_F(ClipboardTest, ASpeechRequestServesOneResultOnly) {
    Keys::isTriggeredWithTexttoSpeechShortcut().set(true);
    Clipboard::speakRecognizedText(QStringLiteral("once"));
    Clipboard::speakRecognizedText(QStringLiteral("not again"));
    ASSERT_EQ(desktop_.voices.size(), 1U);
    EXPECT_EQ(desktop_.voices[0]->spoken, QStringList{"once"});
}

TEST_F(ClipboardTest, ANewResultGetsANewVoiceAndSilencesThePreviousOne) {
    Keys::textToSpeech().set(true);
    Clipboard::speakRecognizedText(QStringLiteral("first"));
    Clipboard::speakRecognizedText(QStringLiteral("second"));
    ASSERT_EQ(desktop_.voices.size(), 2U);
    // The first voice must be stopped when it is replaced, or the two results would be heard over
    // each other.
    EXPECT_FALSE(desktop_.voices[0]->isSpeaking());
    EXPECT_TRUE(desktop_.voices[1]->isSpeaking());
    EXPECT_EQ(speechSynthesizer, desktop_.voices[1]);

    Keys::textToSpeech().set(false);
    Clipboard::speakRecognizedText(QStringLiteral("silent"));
    // With speech off no voice is created, and the global keeps pointing at the last one, so the
    // speech already running is not cut off.
    EXPECT_EQ(speechSynthesizer, desktop_.voices[1]);
}

}  // namespace
}  // namespace corvane::pipeline
