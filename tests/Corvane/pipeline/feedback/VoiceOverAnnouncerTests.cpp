/*
 * Checks that announcements are spoken only while a screen reader runs, at a rate looked up for
 * each one. The tests switch the fake screen reader on, announce, and compare the commands the
 * fake synthesizer recorded, whose order matters: stop if something is being spoken, then rate,
 * then speak. The last test goes through the process-wide announcer instead of an announcer of its
 * own.
 */
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/desktop/ScreenReaderStatus.h"
#include "tests/support/FakeSpeechSynthesizer.h"

#include <gtest/gtest.h>

namespace corvane::pipeline {
namespace {

using test::FakeSpeechSynthesizer;

class FakeScreenReader final : public platform::desktop::ScreenReaderStatus {
public:
    bool isScreenReaderRunning() const override { return running; }
    bool running = false;
};

class VoiceOverAnnouncement : public ::testing::Test {
protected:
    std::shared_ptr<FakeScreenReader> screenReader_ = std::make_shared<FakeScreenReader>();
    std::shared_ptr<FakeSpeechSynthesizer> synthesizer_ = std::make_shared<FakeSpeechSynthesizer>();
    int speechRate_ = 180;
    // Declared last because it is built from the members above. The function reads speechRate_
    // when called, so a test can change the rate between announcements.
    VoiceOverAnnouncer announcer_{screenReader_, synthesizer_, [this] { return speechRate_; }};
};

TEST_F(VoiceOverAnnouncement, SaysNothingWithoutAScreenReader) {
    announcer_.announce(QStringLiteral("Text Copied to Clipboard"));
    EXPECT_TRUE(synthesizer_->calls.isEmpty());
}

TEST_F(VoiceOverAnnouncement, SpeaksAtTheSettingsRateReadAtEachAnnouncement) {
    screenReader_->running = true;
    speechRate_ = 250;
    announcer_.announce(QStringLiteral("Text Copied to Clipboard"));
    EXPECT_EQ(synthesizer_->calls, (QStringList{"rate 250", "speak Text Copied to Clipboard"}));

    // Ends the first announcement, so the second one starts from silence and cuts nothing off.
    synthesizer_->finishSpeaking();
    speechRate_ = 120;
    announcer_.announce(QStringLiteral("No Text Detected"));
    EXPECT_EQ(synthesizer_->rates, (std::vector<double>{250, 120}));
}

TEST_F(VoiceOverAnnouncement, ANewAnnouncementCutsOffTheOneBeingSpoken) {
    screenReader_->running = true;
    announcer_.announce(QStringLiteral("Keep Line Breaks is turned ON"));
    announcer_.announce(QStringLiteral("Keep Line Breaks is turned OFF"));
    // The first announcement has no stop before it, since nothing was being spoken. The rate is
    // sent again although it is still 180.
    EXPECT_EQ(synthesizer_->calls, (QStringList{"rate 180", "speak Keep Line Breaks is turned ON", "stop", "rate 180",
                                                "speak Keep Line Breaks is turned OFF"}));
}

TEST_F(VoiceOverAnnouncement, ReadsTheRateFromTheSettingByDefault) {
    platform::desktop::ScopedStandardUserDefaults settings(std::make_shared<platform::desktop::InMemoryUserDefaults>());
    screenReader_->running = true;
    // With no rate function given, the rate comes from the settings. The fresh in-memory store
    // holds none, so the first announcement uses the default of 180, and the same announcer then
    // picks up 250.
    VoiceOverAnnouncer announcer(screenReader_, synthesizer_);
    announcer.announce(QStringLiteral("Recognizing text"));
    SettingsKeys::ttsSpeedRate().set(250);
    announcer.announce(QStringLiteral("Text Copied to Clipboard"));
    EXPECT_EQ(synthesizer_->rates, (std::vector<double>{180, 250}));
}

TEST_F(VoiceOverAnnouncement, GoesThroughTheProcesssAnnouncer) {
    screenReader_->running = true;
    setVoiceOverAnnouncer(std::make_shared<VoiceOverAnnouncer>(screenReader_, synthesizer_, [] { return 200; }));
    announceForVoiceOver(QStringLiteral("Capture Text Failed"));
    auto other = std::make_shared<FakeSpeechSynthesizer>();
    setVoiceOverAnnouncer(std::make_shared<VoiceOverAnnouncer>(screenReader_, other, [] { return 200; }));
    announceForVoiceOver(QStringLiteral("Screen Capture Failed"));
    // The announcer outlives the test, so it is cleared to keep these fakes from staying
    // installed. The test holds its own pointers to both synthesizers and can still read what each
    // one spoke.
    setVoiceOverAnnouncer(nullptr);

    EXPECT_EQ(synthesizer_->spoken, (QStringList{"Capture Text Failed"}));
    EXPECT_EQ(other->spoken, (QStringList{"Screen Capture Failed"}));
}

}  // namespace
}  // namespace corvane::pipeline
