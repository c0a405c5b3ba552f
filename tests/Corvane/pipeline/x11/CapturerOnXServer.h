#pragma once

#include "Corvane/pipeline/capture/ScreenCapturer.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/x11/ChildProcess.h"
#include "tests/support/x11/Xdotool.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {

// What the capturer's handler was given, read while the handler ran.
struct HandedOn {
    std::filesystem::path file;
    QImage image;
    std::optional<std::string> rect;
    CaptureActivity::Phase phase;
    std::function<void()> done;
};

// The capturer as the program runs it, on the X server of this run (two monitors, see
// XServer): the desktop's own services and process launcher, the Qt event loop as main
// executor, the real screenshot tool, and the tool tests' pattern on screen. Settings live
// in memory, the application folder in a temporary folder. The global shortcuts are the
// program's own over a keyboard without a display; the capture-mode shortcuts start as
// registration leaves them: on their keys, listened to, switched off.
class CapturerOnXServer : public ::testing::Test {
protected:
    CapturerOnXServer();
    ~CapturerOnXServer() override;
    void SetUp() override;

    static CaptureActivity& activity() { return CaptureActivity::shared(); }
    static std::filesystem::path captureFile();

    // A new capturer for one capture, as the program makes one for each, whose handler keeps
    // what it is given in handedOn_ and leaves the operation to the test to end.
    std::shared_ptr<pipeline::ScreenCapturer> makeCapturer();

    // The Qt event loop runs while each of these waits; false when the bound passes first.
    bool awaitOverlays();
    bool awaitHandedOn(std::size_t count);
    bool awaitIdle();
    bool awaitCaptureModeShortcuts(bool live);
    // The labels of the HUD windows on screen, once there is one.
    QStringList awaitHUDLabels();
    // Waits until the pattern is drawn again after an overlay covered it.
    void awaitPattern();

    // Whether the capture-mode shortcuts are live and their keys taken, or neither.
    bool captureModeShortcutsAre(bool live) const;

    const Xdotool& xdotool() const { return xdotool_; }

    std::shared_ptr<platform::desktop::InMemoryUserDefaults> settings_ =
        std::make_shared<platform::desktop::InMemoryUserDefaults>();
    // A deque, so that a test's reference to an earlier entry outlives the next capture.
    std::deque<HandedOn> handedOn_;

private:
    TemporaryFolder dataHome_;
    ScopedEnvironment installedDataHome_{"XDG_DATA_HOME", dataHome_.path().string()};
    platform::desktop::ScopedStandardUserDefaults installedSettings_{settings_};
    platform::ScopedMainExecutor installedExecutor_;
    platform::desktop::ScopedDesktop installedDesktop_;
    std::shared_ptr<FakeKeyGrabber> keys_ = std::make_shared<FakeKeyGrabber>();
    platform::hotkeys::HotkeyCenter hotkeys_{std::make_shared<InMemoryShortcutStore>(), keys_};
    Xdotool xdotool_;
    std::unique_ptr<ChildProcess> pattern_;
    // Each lives until its tool's exit has been handled.
    std::vector<std::weak_ptr<pipeline::ScreenCapturer>> capturers_;
};

}  // namespace corvane::test
