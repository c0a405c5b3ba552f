#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The two layers of escaping in a desktop entry file (the `.desktop` files of menus and of
// autostart). A value of type string escapes backslashes and control characters; an Exec
// value, inside that, quotes its arguments the way a shell would and doubles "%", which
// otherwise starts a field code. Readers undo the string layer first, so a backslash in a
// quoted argument is written as four.
namespace DesktopEntryText {

// `value` as a string value in a file: "\" as "\\", newline, tab and carriage return as
// "\n", "\t" and "\r".
std::string escaped(std::string_view value);
// The string value read back; an unknown escape is kept as it stands.
std::string unescaped(std::string_view value);

// The Exec value, as written in the file, that runs `program` with no arguments: always
// quoted, with ", `, $ and \ escaped inside the quotes and % doubled.
std::string execValue(std::string_view program);
// The arguments of an Exec value as written in the file, field codes ("%F") left as they
// are; none when a quote is left open.
std::optional<std::vector<std::string>> execArguments(std::string_view value);

}  // namespace DesktopEntryText

}  // namespace platform::desktop
