#pragma once

#include "platform/images/ScreenCaptureRectText.h"

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

namespace corvane::screencapture {

inline constexpr std::string_view kUsage = "usage: corvane-screencapture [-i] [-x] [-R x,y,w,h] file.png";

// One capture as the command line asks for it.
struct CaptureRequest {
    enum class Mode {
        // Neither -i nor -R: every screen.
        wholeDesktop,
        // -i: the user drags a rectangle over a frozen picture of the screens.
        interactive,
        // -R x,y,w,h: that rectangle of root-window pixels, without asking.
        rectangle,
    };

    Mode mode = Mode::wholeDesktop;
    platform::images::ScreenCaptureRect rectangle;
    // -x turns the capture sound off.
    bool playsSound = true;
    std::filesystem::path output;
};

// A command line that asks for nothing we can do; what() says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name: the options -i, -x and -R x,y,w,h in any
// order, then the output file as the last argument. -i and -R exclude each other, and a
// rectangle is four integers with a width and a height above zero. Throws UsageError.
CaptureRequest parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace corvane::screencapture
