#pragma once

#include "platform/images/FindPngTextChunk.h"
#include "platform/images/ScreenCaptureRectText.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform::images::test {

// The capture rectangle a PNG carries, as the program would find it.
inline std::optional<std::string> rectIn(const std::string& png) {
    std::istringstream stream(png);
    return findPngTextChunk(stream, kScreenCaptureRectKeyword,
                            [](std::string_view text) { return parseScreenCaptureRect(text).has_value(); })
        .text;
}

}  // namespace platform::images::test
