#include "Corvane/pipeline/capture/ScreenCapturer.h"

#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/capture/Permission.h"
#include "Corvane/pipeline/capture/ScreenCaptureDeniedAlert.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/settings/PlainSettings.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ScreenAccess.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/ProcessLauncher.h"
#include "platform/foundation/RunningProgram.h"
#include "platform/foundation/StageTrace.h"
#include "platform/foundation/WorkerPool.h"

namespace corvane::pipeline {

struct ScreenCapturer::Capture {
    std::string operationID;
    bool previousArea = false;
    bool showsProgress = false;
    // Whether the tool's file has gone to the handler: then the tool's exit only ends the
    // process.
    bool fileHandedOn = false;
};

namespace {

void finish(const std::string& operationID) { CaptureActivity::shared().finish(operationID); }

void reportFailure() {
    announceForVoiceOver(QStringLiteral("Screen Capture Failed"));
    showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
}

void reportCancel() {
    announceForVoiceOver(QStringLiteral("Capture Text Operation Canceled"));
    showHUD(QStringLiteral("Canceled"), QStringLiteral("❌"), 180);
}

}  // namespace

std::filesystem::path ScreenCapturer::defaultLaunchPath() {
    return platform::runningProgramPath().parent_path() / "corvane-screencapture";
}

std::shared_ptr<ScreenCapturer> ScreenCapturer::make(platform::hotkeys::GlobalHotkeys& hotkeys,
                                                     std::filesystem::path launchPath) {
    return std::shared_ptr<ScreenCapturer>(new ScreenCapturer(hotkeys, std::move(launchPath)));
}

ScreenCapturer::ScreenCapturer(platform::hotkeys::GlobalHotkeys& hotkeys, std::filesystem::path launchPath)
    : hotkeys_(hotkeys), launchPath_(std::move(launchPath)) {
    if (PlainSettings::sound()) arguments_.emplace_back("-x");
}

std::filesystem::path ScreenCapturer::captureFile() const {
    return applicationFM_.appSupportUrl / latestCaptureFileName;
}

void ScreenCapturer::capture(const Request& request) {
    const auto operationID = CaptureActivity::shared().beginSelection();
    if (!operationID) return;
    captureLineBreaksOverride = request.lineBreaks;
    if (!mayReadScreen(*operationID)) return;

    auto capture = std::make_shared<Capture>(Capture{*operationID, request.previousArea, request.showsProgress});
    std::error_code error;
    if (request.previousArea && std::filesystem::exists(captureFile(), error)) {
        readPreviousArea(std::move(capture));
        return;
    }
    auto arguments = arguments_;
    arguments.insert(arguments.begin(), "-i");
    applicationFM_.deleteFile(latestCaptureFileName);
    arguments.push_back(captureFile().string());
    launch(std::move(capture), std::move(arguments));
}

// The first refusal only notes it: a desktop may refuse once while it asks the user. From
// then on the user hears why.
bool ScreenCapturer::mayReadScreen(const std::string& operationID) {
    const auto& desktop = platform::desktop::Desktop::services();
    if (desktop.screenAccess->canCaptureScreen()) return true;
    const auto& permissions = SettingsKeys::permissions();
    if (!permissions.value()) {
        permissions.set(true);
        finish(operationID);
        return false;
    }
    switch (desktop.alerts->runModal(makeScreenCaptureDeniedAlert())) {
        case platform::desktop::alertFirstButtonReturn:
            finish(operationID);
            return false;
        case platform::desktop::alertSecondButtonReturn:
            PrivacySettingsPane::open(Permission::PrivacySettingsPane::screenCapture);
            finish(operationID);
            return false;
        default:
            return true;
    }
}

// The previous file may still be settling, and waiting for its rectangle can take more than
// a second, so it is read off the main thread; the operation stays claimed meanwhile.
void ScreenCapturer::readPreviousArea(std::shared_ptr<Capture> capture) {
    auto self = shared_from_this();
    platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
        .submit([self, capture](std::stop_token stopToken) {
            auto rect = self->applicationFM_.screenCaptureRect(latestCaptureFileName, stopToken);
            platform::mainExecutor().post([self, capture, rect = std::move(rect)] {
                const auto& previousCaptureAread = SettingsKeys::previousCaptureAread();
                previousCaptureAread.set(rect);
                self->applicationFM_.deleteFile(latestCaptureFileName);
                auto arguments = self->arguments_;
                arguments.emplace_back("-R");
                arguments.push_back(previousCaptureAread.value());
                arguments.push_back(self->captureFile().string());
                self->launch(capture, std::move(arguments));
            });
        });
}

void ScreenCapturer::launch(std::shared_ptr<Capture> capture, std::vector<std::string> arguments) {
    auto self = shared_from_this();
    // The tool writes into the folder; it may have been removed since start-up.
    applicationFM_.createDirectory();
    switchCaptureModeShortcuts(true);
    // The tool names the file on its output once it is in place, whole: the file can be
    // read while the tool still takes its windows down and exits. A tool that says nothing
    // is heard at its exit, as before.
    auto fileWritten = [self, capture, file = captureFile().string()](std::string_view line) {
        if (line != file) return;
        platform::traceStage("corvane.file-written");
        platform::mainExecutor().post([self, capture] { self->handleWrittenFile(capture); });
    };
    auto exited = [self, capture](int exitStatus) {
        platform::traceStage("corvane.tool-exited");
        platform::mainExecutor().post([self, capture, exitStatus] { self->handleTermination(capture, exitStatus); });
    };
    try {
        platform::desktop::Desktop::services().processes->launchReadingOutput(launchPath_, arguments,
                                                                              std::move(fileWritten), std::move(exited));
    } catch (const platform::Error&) {
        switchCaptureModeShortcuts(false);
        reportFailure();
        finish(capture->operationID);
    }
}

void ScreenCapturer::handleWrittenFile(std::shared_ptr<Capture> capture) {
    std::error_code error;
    // Only the file itself counts: without it the tool's exit decides.
    if (capture->fileHandedOn || !std::filesystem::exists(captureFile(), error)) return;
    switchCaptureModeShortcuts(false);
    handOn(std::move(capture));
}

void ScreenCapturer::handleTermination(std::shared_ptr<Capture> capture, int exitStatus) {
    // The capture went on without waiting for the exit, and whatever the tool did after the
    // file was in place changes nothing about it.
    if (capture->fileHandedOn) return;
    switchCaptureModeShortcuts(false);
    const auto& operationID = capture->operationID;
    if (exitStatus != 0) {
        // A repeated area has nothing to cancel: when the tool gives up there, it failed.
        capture->previousArea ? reportFailure() : reportCancel();
        finish(operationID);
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(captureFile(), error)) {
        reportCancel();
        finish(operationID);
        return;
    }
    handOn(std::move(capture));
}

void ScreenCapturer::handOn(std::shared_ptr<Capture> capture) {
    capture->fileHandedOn = true;
    const auto& operationID = capture->operationID;
    if (!recognitionHandler) {
        showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
        finish(operationID);
        return;
    }
    platform::traceStage("corvane.file-handed");
    CaptureActivity::shared().beginRecognition(operationID, capture->showsProgress);
    (*recognitionHandler)(captureFile(), [self = shared_from_this(), operationID] { finish(operationID); });
}

void ScreenCapturer::switchCaptureModeShortcuts(bool enabled) {
    platform::mainExecutor().post([&hotkeys = hotkeys_, enabled] { setCaptureModeShortcutsEnabled(hotkeys, enabled); });
}

}  // namespace corvane::pipeline
