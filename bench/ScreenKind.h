#pragma once

#include <string>
#include <string_view>

namespace corvane::bench {

// The kind of screen an image shows, from its name: the first word, split at "-", "_" and
// "." ("qt-light-menu-x125" is "qt", "xterm_dark" is "xterm"); the whole name when it has
// no separator, "(unnamed)" when the first word is empty.
std::string screenKind(std::string_view imageName);

}  // namespace corvane::bench
