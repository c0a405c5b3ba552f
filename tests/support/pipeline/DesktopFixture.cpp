/*
 * Pumps the fixture's manual main executor at the points where a test needs queued work done:
 * before HUD labels are read, and until a capture handler's callback has set its flag.
 */
#include "tests/support/pipeline/DesktopFixture.h"

#include <chrono>

namespace corvane::test {

QStringList DesktopTest::hudLabels() {
    executor_->runUntilIdle();
    return visibleHUDLabels();
}

bool DesktopTest::runCaptureHandler(CaptureHandler handler, const std::filesystem::path& file) {
    bool done = false;
    handler(file, [&done] { done = true; });
    return executor_->runUntil([&done] { return done; }, std::chrono::seconds(60));
}

// The destructor installs this one, so announcements after a test no longer reach that test's
// voice.
std::shared_ptr<pipeline::VoiceOverAnnouncer> DesktopTest::silentAnnouncer() {
    return std::make_shared<pipeline::VoiceOverAnnouncer>(std::make_shared<NoScreenReader>(),
                                                          std::make_shared<FakeSpeechSynthesizer>(),
                                                          [] { return std::int64_t{180}; });
}

}  // namespace corvane::test
