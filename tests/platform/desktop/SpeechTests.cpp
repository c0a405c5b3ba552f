/*
 * Checks how words per minute become an engine rate, and how a synthesizer behaves when its engine
 * does not exist. The first part is a table of paces; the second runs two synthesizers through the
 * same calls and reads the captured log.
 */
#include "platform/desktop/QtSpeechSynthesizer.h"
#include "platform/desktop/SpeechRate.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>

namespace platform::desktop {
namespace {

struct RateCase {
    double wordsPerMinute;
    double expected;
};

void PrintTo(const RateCase& rate, std::ostream* out) { *out << rate.wordsPerMinute << " wpm"; }

class SpeechRateFor : public ::testing::TestWithParam<RateCase> {};

TEST_P(SpeechRateFor, MapsWordsPerMinuteOntoTheEnginesRange) {
    EXPECT_NEAR(textToSpeechRate(GetParam().wordsPerMinute), GetParam().expected, 1e-9)
        << GetParam().wordsPerMinute << " words per minute";
}

// 170 is the middle, and each side has its own slope: 125 gives (125 - 170) / 90 = -0.5, and 280
// gives (280 - 170) / 220 = 0.5. Paces beyond 80 and 390 are held at -1 and 1, and NaN gives the
// neutral 0.
INSTANTIATE_TEST_SUITE_P(Paces, SpeechRateFor,
                         ::testing::Values(RateCase{170, 0.0}, RateCase{80, -1.0}, RateCase{390, 1.0},
                                           RateCase{125, -0.5}, RateCase{280, 0.5}, RateCase{180, 10.0 / 220.0},
                                           RateCase{250, 80.0 / 220.0}, RateCase{0, -1.0}, RateCase{-5, -1.0},
                                           RateCase{1000, 1.0},
                                           RateCase{std::numeric_limits<double>::quiet_NaN(), 0.0}));

TEST(QtSpeechSynthesizer, WithoutAnEngineItSpeaksNothingAndSaysSoOnce) {
    // Must exist before the synthesizers, so that an error logged while they are constructed is
    // captured as well.
    LogCapture capture;
    QtSpeechSynthesizer first(QStringLiteral("corvane-no-such-engine"));
    QtSpeechSynthesizer second(QStringLiteral("corvane-no-such-engine"));
    for (auto* synthesizer : {&first, &second}) {
        synthesizer->setRate(250);
        synthesizer->startSpeaking(QStringLiteral("Text Copied to Clipboard"));
        EXPECT_FALSE(synthesizer->isSpeaking());
        synthesizer->stopSpeaking();
    }

    auto entries = capture.entries();
    // Two objects and several calls on each still leave one entry between them.
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].category, "Speech");
    EXPECT_EQ(entries[0].level, LogLevel::error);
    EXPECT_NE(entries[0].redacted().find("corvane-no-such-engine"), std::string::npos);
}

}  // namespace
}  // namespace platform::desktop
