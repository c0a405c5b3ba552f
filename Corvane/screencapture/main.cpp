// corvane-screencapture: the screenshot tool Corvane runs for every capture.
#include "Corvane/screencapture/CaptureCommand.h"
#include "Corvane/screencapture/CaptureSoundProcess.h"
#include "Corvane/screencapture/CommandLine.h"
#include "platform/desktop/QtStartFailure.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace corvane::screencapture;

std::optional<CaptureRequest> readCommandLine(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        return parseCommandLine(arguments);
    } catch (const UsageError& error) {
        std::cerr << "corvane-screencapture: " << error.what() << "\n" << kUsage << "\n";
        return std::nullopt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == kCaptureSoundArgument) return playCaptureSoundToTheEnd();
    const std::optional<CaptureRequest> request = readCommandLine(argc, argv);
    if (!request) return kUsageError;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::cerr << "corvane-screencapture: no X display (DISPLAY is not set)\n";
        return kNotCaptured;
    }
    // Root-window pixels, override-redirect overlays and key grabs that must keep working are
    // X11 matters: whatever platform the caller's Qt used, this tool talks to the X server.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt sees no arguments: it must not take a file name such as "-style" for its own option.
    int qtArgc = 1;
    std::optional<QApplication> application;
    {
        // A display that does not answer is no capture, not a crash of the tool.
        const platform::desktop::QtStartFailure guard("corvane-screencapture", kNotCaptured);
        application.emplace(qtArgc, argv);
    }
    const ExitStatus status = runCapture(*request);
    // The file is in place and the overlays are gone. Whatever is left (windows, the X
    // connection, Qt's threads) goes with the process anyway: taking it down piece by piece
    // would only hold the next capture back.
    std::fflush(nullptr);
    std::_Exit(status);
}
