#pragma once

#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/desktop/ScreenReaderStatus.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ManualExecutor.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/HUDFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <QLabel>

#include <filesystem>
#include <functional>

namespace corvane::test {

class RunningScreenReader final : public platform::desktop::ScreenReaderStatus {
public:
    bool isScreenReaderRunning() const override { return true; }
};

class NoScreenReader final : public platform::desktop::ScreenReaderStatus {
public:
    bool isScreenReaderRunning() const override { return false; }
};

// The pipeline on a desktop of fakes: settings in memory, a manual main executor, fake
// desktop services, a screen reader that is always on (so announcements can be heard) and
// the application folder in a temporary folder.
class DesktopTest : public HUDTest {
protected:
    DesktopTest() { pipeline::setVoiceOverAnnouncer(announcer_); }
    ~DesktopTest() override { pipeline::setVoiceOverAnnouncer(silentAnnouncer()); }

    // What was announced, in order.
    QStringList announcements() const { return announcementVoice_->spoken; }

    // Runs the main executor, then gives the labels of the HUD windows now open.
    QStringList hudLabels();

    // A capture's handler: it reads the capture file and calls `done` once it has finished.
    using CaptureHandler = void (*)(const std::filesystem::path& captureFile, std::function<void()> done);
    // Hands `file` to `handler` and runs the main executor until the handler is done; false
    // when a minute passes first, far longer than any handler takes.
    bool runCaptureHandler(CaptureHandler handler, const std::filesystem::path& file);

    std::shared_ptr<platform::desktop::InMemoryUserDefaults> settings_ =
        std::make_shared<platform::desktop::InMemoryUserDefaults>();
    platform::desktop::ScopedStandardUserDefaults installedSettings_{settings_};
    platform::ManualClock clock_;
    std::shared_ptr<platform::ManualExecutor> executor_ = std::make_shared<platform::ManualExecutor>(clock_);
    platform::ScopedMainExecutor installedExecutor_{executor_};
    FakeDesktop desktop_;
    TemporaryFolder home_;
    ScopedEnvironment dataHome_{"XDG_DATA_HOME", home_.path().string()};
    platform::ScopedBundleOverride bundle_{platform::BundleInfo{"app.corvane.Corvane", "1.0"}};

private:
    static std::shared_ptr<pipeline::VoiceOverAnnouncer> silentAnnouncer();

    std::shared_ptr<FakeSpeechSynthesizer> announcementVoice_ = std::make_shared<FakeSpeechSynthesizer>();
    std::shared_ptr<pipeline::VoiceOverAnnouncer> announcer_ = std::make_shared<pipeline::VoiceOverAnnouncer>(
        std::make_shared<RunningScreenReader>(), announcementVoice_, [] { return std::int64_t{180}; });
};

}  // namespace corvane::test
