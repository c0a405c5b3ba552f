#pragma once

#include "Corvane/helpers/ApplicationFolderManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::hotkeys {
class GlobalHotkeys;
}

namespace corvane::pipeline {

// Runs the screenshot tool once for one capture and hands the file it writes to the handler
// the caller chose (text or bar codes). It claims the capture operation, checks that the
// screen can be read, asks the tool for a new selection or for the previous area again, keeps
// the capture-mode shortcuts live while the tool runs, and reports a cancelled or failed
// capture. Made with make(), one per capture; everything here runs on the main thread.
class ScreenCapturer : public std::enable_shared_from_this<ScreenCapturer> {
public:
    // Receives the capture file on the main thread and calls `done` there when it has
    // finished with it.
    using RecognitionHandler = std::function<void(const std::filesystem::path& captureFile, std::function<void()> done)>;

    // What one capture asks for. `previousArea`: the area of the last capture again, without
    // asking. `lineBreaks`: the capture's line-break choice (none: the setting decides).
    // `showsProgress`: whether a long reading of the file shows the progress HUD.
    struct Request {
        bool previousArea = false;
        std::optional<bool> lineBreaks = std::nullopt;
        bool showsProgress = false;
    };

    static constexpr const char* latestCaptureFileName = "screen_latest.png";

    // The screenshot tool installed beside the running program.
    static std::filesystem::path defaultLaunchPath();

    static std::shared_ptr<ScreenCapturer> make(platform::hotkeys::GlobalHotkeys& hotkeys,
                                                std::filesystem::path launchPath = defaultLaunchPath());

    // Runs the capture `request` asks for. Does nothing while another capture or an import
    // is in progress.
    void capture(const Request& request);

    std::optional<RecognitionHandler> recognitionHandler;

    // The tool's arguments before the capture adds its own: "-x" when "Sound" is on.
    const std::vector<std::string>& baseArguments() const { return arguments_; }

private:
    struct Capture;

    ScreenCapturer(platform::hotkeys::GlobalHotkeys& hotkeys, std::filesystem::path launchPath);

    bool mayReadScreen(const std::string& operationID);
    void readPreviousArea(std::shared_ptr<Capture> capture);
    void launch(std::shared_ptr<Capture> capture, std::vector<std::string> arguments);
    void handleWrittenFile(std::shared_ptr<Capture> capture);
    void handleTermination(std::shared_ptr<Capture> capture, int exitStatus);
    void handOn(std::shared_ptr<Capture> capture);
    void switchCaptureModeShortcuts(bool enabled);
    std::filesystem::path captureFile() const;

    platform::hotkeys::GlobalHotkeys& hotkeys_;
    std::filesystem::path launchPath_;
    std::vector<std::string> arguments_;
    helpers::ApplicationFolderManager applicationFM_;
};

}  // namespace corvane::pipeline
