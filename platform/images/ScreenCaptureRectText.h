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

// The rectangle value as the screenshot tool's "-R" argument takes it: exactly four integers
// separated by ",", written back in plain decimal. Anything else is absent.
std::optional<std::string> screenCaptureRectText(std::string_view value);

}  // namespace platform::images
