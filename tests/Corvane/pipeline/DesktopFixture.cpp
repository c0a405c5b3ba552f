/*
 * Helpers for the desktop tests that drive the executor by hand, so work posted to it takes effect
 * before a test looks at the result.
 */
#include "tests/Corvane/pipeline/DesktopFixture.h"

#include <chrono>
#include <thread>

namespace corvane::test {

QStringList DesktopTest::hudLabels() {
    executor_->runUntilIdle();
    return visibleHUDLabels();
}

bool DesktopTest::runCaptureHandler(CaptureHandler handler, const std::filesystem::path& file) {
    bool done = false;
    handler(file, [&done] { done = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The handler's work may need several turns, so the executor is run repeatedly, with short
        // pauses, until the completion callback sets done or a minute passes.
        executor_->runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::shared_ptr<pipeline::VoiceOverAnnouncer> DesktopTest::silentAnnouncer() {
    return std::make_shared<pipeline::VoiceOverAnnouncer>(std::make_shared<NoScreenReader>(),
                                                          std::make_shared<FakeSpeechSynthesizer>(),
                                                          [] { return std::int64_t{180}; });
}

}  // namespace corvane::test
