#include "tests/Corvane/pipeline/x11/CapturerOnXServer.h"

#include "Corvane/helpers/ApplicationFolderManager.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "platform/desktop/QtMainExecutor.h"
#include "tests/support/CaptureChecks.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/HUDFixtures.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace corvane::test {
namespace {

using namespace std::chrono_literals;

// The tool and the pattern program, as the build put them.
const char* const kScreenCaptureProgram = CORVANE_SCREENCAPTURE_PROGRAM;
const QString kPatternProgram = QStringLiteral(CORVANE_TEST_PATTERN_PROGRAM);

// The name of every overlay window of the tool, as xdotool matches it.
const QString kOverlayName = QStringLiteral("^corvane-screencapture$");

// Far above what any step takes; a step that never ends fails instead of hanging.
constexpr auto kBound = 60s;

}  // namespace

CapturerOnXServer::CapturerOnXServer()
    : installedExecutor_(std::make_shared<platform::desktop::QtMainExecutor>()),
      installedDesktop_(platform::desktop::systemDesktopServices()),
      xdotool_(QProcessEnvironment::systemEnvironment()) {
    const std::uint32_t keysyms[] = {XKB_KEY_s, XKB_KEY_l, XKB_KEY_h};
    for (std::size_t index = 0; index < pipeline::captureModeShortcuts.size(); ++index) {
        const auto name = pipeline::captureModeShortcuts[index];
        hotkeys_.setShortcut(name, platform::hotkeys::Shortcut{keysyms[index], platform::hotkeys::Shortcut::control});
        hotkeys_.onKeyDown(name, [] {});
    }
    pipeline::setCaptureModeShortcutsEnabled(hotkeys_, false);
}

// Whatever a test checked, the one process-wide operation is left idle and no HUD open. A
// test that stopped during a selection gives it up first, and what the capture left for the
// main loop (the shortcuts' switch-off, a HUD) runs now, while the shortcuts still exist.
// The file reaches the handler before the tool has exited: every tool's exit is awaited
// too, since it is reported to the main executor of this test.
CapturerOnXServer::~CapturerOnXServer() {
    if (activity().phase() == CaptureActivity::Phase::selecting) {
        xdotool_.run({"key", "Escape"});
        awaitIdle();
    }
    if (const auto id = activity().operationID()) activity().finish(*id);
    handedOn_.clear();
    processEventsUntil(
        [this] {
            return std::all_of(capturers_.begin(), capturers_.end(), [](const auto& capturer) { return capturer.expired(); });
        },
        kBound);
    QCoreApplication::sendPostedEvents();
    for (auto* window : openHUDWindows()) window->close();
    processEventsUntil([] { return openHUDWindows().isEmpty(); });
}

void CapturerOnXServer::SetUp() {
    pattern_ = std::make_unique<ChildProcess>(kPatternProgram, QStringList{}, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(pattern_->waitForLine("ready")) << pattern_->outputSoFar();
    ASSERT_EQ(pattern_->outputSoFar(), "screen LEFT 0,0 800x900\nscreen RIGHT 800,0 800x900\nready\n")
        << "Qt sees the two monitors as two screens";
}

std::filesystem::path CapturerOnXServer::captureFile() {
    return helpers::ApplicationFolderManager().appSupportUrl / pipeline::ScreenCapturer::latestCaptureFileName;
}

std::shared_ptr<pipeline::ScreenCapturer> CapturerOnXServer::makeCapturer() {
    auto capturer = pipeline::ScreenCapturer::make(hotkeys_, kScreenCaptureProgram);
    capturers_.push_back(capturer);
    capturer->recognitionHandler = [this](const std::filesystem::path& file, std::function<void()> done) {
        handedOn_.push_back({file, capturedImage(file), capturedRect(file), activity().phase(), std::move(done)});
    };
    return capturer;
}

bool CapturerOnXServer::awaitOverlays() {
    return processEventsUntil([this] { return xdotool_.showsFocusedWindows(kOverlayName, 2); }, kBound);
}

bool CapturerOnXServer::awaitHandedOn(std::size_t count) {
    return processEventsUntil([this, count] { return handedOn_.size() >= count; }, kBound);
}

bool CapturerOnXServer::awaitIdle() {
    return processEventsUntil([] { return !activity().isBusy(); }, kBound);
}

bool CapturerOnXServer::awaitCaptureModeShortcuts(bool live) {
    return processEventsUntil([this, live] { return captureModeShortcutsAre(live); }, kBound);
}

QStringList CapturerOnXServer::awaitHUDLabels() {
    processEventsUntil([] { return !visibleHUDLabels().isEmpty(); }, kBound);
    return visibleHUDLabels();
}

void CapturerOnXServer::awaitPattern() {
    pattern_->write("check\n");
    ASSERT_TRUE(pattern_->waitForLine("ready"));
}

bool CapturerOnXServer::captureModeShortcutsAre(bool live) const {
    return keys_->held.size() == (live ? pipeline::captureModeShortcuts.size() : 0U) &&
           std::all_of(pipeline::captureModeShortcuts.begin(), pipeline::captureModeShortcuts.end(),
                       [this, live](auto name) { return hotkeys_.isLive(name) == live; });
}

}  // namespace corvane::test
