#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::images {

// The text chunk in which the screenshot tool records the selected rectangle, "x,y,w,h" in
// root-window pixels.
inline constexpr std::string_view kScreenCaptureRectKeyword = "kMDItemScreenCaptureGlobalRect";

// The rectangle readers give when a file holds none they can use.
inline constexpr std::string_view kFallbackScreenCaptureRect = "0,0,100,100";

// The four integers of a rectangle value, in their stored order. Nothing is checked: a
// reader passes on whatever a file holds, and the screenshot tool judges sizes itself.
struct ScreenCaptureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenCaptureRect&, const ScreenCaptureRect&) = default;
};

// The rectangle value as the screenshot tool's "-R" argument takes it: exactly four integers
// separated by ",", each an optional "-" and decimal digits. Anything else is absent.
std::optional<ScreenCaptureRect> parseScreenCaptureRect(std::string_view value);

// "x,y,w,h" in plain decimal, the form parseScreenCaptureRect reads back.
std::string formatScreenCaptureRect(const ScreenCaptureRect& rect);

// A rectangle value (parseScreenCaptureRect) written back in plain decimal
// (formatScreenCaptureRect); absent when it is none.
std::optional<std::string> screenCaptureRectText(std::string_view value);

}  // namespace platform::images
