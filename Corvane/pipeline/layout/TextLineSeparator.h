#pragma once

#include <string_view>

namespace corvane::pipeline {

// What goes between two lines of the joined text.
enum class TextLineSeparator { space, lineBreak };

constexpr std::string_view rawValue(TextLineSeparator separator) {
    return separator == TextLineSeparator::space ? " " : "\n";
}

}  // namespace corvane::pipeline
