#include "tests/Corvane/pipeline/DesktopFixture.h"

#include "platform/desktop/HUDViewController.h"

namespace corvane::test {
namespace {

class NoScreenReader final : public platform::desktop::ScreenReaderStatus {
public:
    bool isScreenReaderRunning() const override { return false; }
};

}  // namespace

QStringList DesktopTest::hudLabels() {
    executor_->runUntilIdle();
    QStringList labels;
    for (auto* window : openHUDWindows()) {
        if (window->isVisible()) {
            labels << qobject_cast<platform::desktop::HUDViewController*>(window->content())->labelView()->text();
        }
    }
    return labels;
}

std::shared_ptr<pipeline::VoiceOverAnnouncer> DesktopTest::silentAnnouncer() {
    return std::make_shared<pipeline::VoiceOverAnnouncer>(std::make_shared<NoScreenReader>(),
                                                          std::make_shared<FakeSpeechSynthesizer>(),
                                                          [] { return std::int64_t{180}; });
}

}  // namespace corvane::test
