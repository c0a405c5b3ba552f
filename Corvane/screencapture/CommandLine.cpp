/*
 * Turns the arguments into a CaptureRequest in one pass from left to right and throws UsageError
 * at the first one that does not fit. The output path is held aside during the loop, and having it
 * marks the arguments as complete. The mode changes only through setMode, so it can leave
 * wholeDesktop just once.
 */
#include "Corvane/screencapture/CommandLine.h"

#include <optional>
#include <string>

namespace corvane::screencapture {
namespace {

using platform::images::ScreenCaptureRect;

ScreenCaptureRect parseRectangle(std::string_view text) {
    const std::optional<ScreenCaptureRect> rect = platform::images::parseScreenCaptureRect(text);
    if (!rect) throw UsageError("-R takes four integers x,y,w,h, not \"" + std::string(text) + "\"");
    if (rect->width <= 0 || rect->height <= 0) {
        throw UsageError("the rectangle \"" + std::string(text) + "\" has no area");
    }
    return *rect;
}

void setMode(CaptureRequest& request, CaptureRequest::Mode mode) {
    // Repeating an option fails like mixing the two: "-i -i" throws as well, because the first -i
    // has already left wholeDesktop.
    if (request.mode != CaptureRequest::Mode::wholeDesktop) throw UsageError("-i and -R exclude each other");
    request.mode = mode;
}

// A lone "-" is no option, so it ends up as the output file's name.
bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

}  // namespace

CaptureRequest parseCommandLine(std::span<const std::string_view> arguments) {
    CaptureRequest request;
    std::optional<std::string_view> output;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (output) throw UsageError("the output file must be the last argument");
        if (argument == "-i") {
            setMode(request, CaptureRequest::Mode::interactive);
        } else if (argument == "-x") {
            request.playsSound = false;
        } else if (argument == "-R") {
            if (index + 1 == arguments.size()) throw UsageError("-R needs a rectangle x,y,w,h");
            setMode(request, CaptureRequest::Mode::rectangle);
            // Stepping the index here consumes the value, so a rectangle such as "-10,0,50,50" is
            // not mistaken for an option.
            request.rectangle = parseRectangle(arguments[++index]);
        } else if (isOption(argument)) {
            throw UsageError("unknown option " + std::string(argument));
        } else {
            output = argument;
        }
    }
    if (!output || output->empty()) throw UsageError("no output file");
    request.output = std::filesystem::path(*output);
    return request;
}

}  // namespace corvane::screencapture
