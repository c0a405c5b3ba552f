#include "Corvane/screencapture/CaptureCommand.h"

#include "Corvane/screencapture/CaptureFile.h"
#include "Corvane/screencapture/CaptureSoundProcess.h"
#include "Corvane/screencapture/FrozenDesktop.h"
#include "Corvane/screencapture/InteractiveSelection.h"
#include "Corvane/screencapture/OverlayPainter.h"
#include "Corvane/screencapture/RectCapture.h"
#include "platform/foundation/StageTrace.h"

#include <exception>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace corvane::screencapture {
namespace {

void report(const std::string& message) { std::cerr << "corvane-screencapture: " << message << "\n"; }

std::optional<QRect> chooseRect(const CaptureRequest& request, const FrozenDesktop& desktop,
                                std::optional<InteractiveSelection>& selection) {
    switch (request.mode) {
        case CaptureRequest::Mode::interactive:
            return selection.emplace(desktop).run();
        case CaptureRequest::Mode::rectangle: {
            auto rect = rectToCapture(request.rectangle, desktop);
            if (!rect) {
                report("the rectangle " + platform::images::formatScreenCaptureRect(request.rectangle) +
                       " lies on no screen");
            }
            return rect;
        }
        case CaptureRequest::Mode::wholeDesktop:
            return desktop.bounds();
    }
    return std::nullopt;
}

ExitStatus save(const CaptureRequest& request, const FrozenDesktop& desktop, const QRect& rect) {
    try {
        const QImage picture = desktop.picture(rect);
        platform::traceStage("screencapture.cropped");
        writeCaptureFile(request.output, picture, rect);
    } catch (const std::exception& error) {
        report("cannot write " + request.output.string() + ": " + error.what());
        return kNotCaptured;
    }
    // The file is in place, whole: Corvane reads it from this line on, while the tool exits.
    std::cout << request.output.string() << std::endl;
    // Starting the sound's process takes milliseconds the file need not wait for.
    if (request.playsSound) startCaptureSoundProcess();
    platform::traceStage("screencapture.exiting");
    return kCaptured;
}

// The first label of a process reads the system's font list, in the middle of the drag's
// first movement: the release that follows a quick drag waited for it. The X server takes
// longer to hand the screens over, so the fonts are read meanwhile. Without a thread for
// it, the first label reads them as before.
std::future<void> loadFontsMeanwhile(const CaptureRequest& request) {
    if (request.mode != CaptureRequest::Mode::interactive) return {};
    try {
        return std::async(std::launch::async, loadLabelFont);
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

ExitStatus runCapture(const CaptureRequest& request) {
    std::future<void> fonts = loadFontsMeanwhile(request);
    const FrozenDesktop desktop = FrozenDesktop::grab();
    if (fonts.valid()) fonts.wait();
    if (desktop.bounds().isEmpty()) {
        report("the screens cannot be grabbed");
        return kNotCaptured;
    }
    // The hidden overlays stay until the file is out: taking their windows down takes
    // milliseconds the user would wait for.
    std::optional<InteractiveSelection> selection;
    const std::optional<QRect> rect = chooseRect(request, desktop, selection);
    if (!rect) return kNotCaptured;
    return save(request, desktop, *rect);
}

}  // namespace corvane::screencapture
