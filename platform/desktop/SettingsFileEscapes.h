#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::desktop {

// The character-level rules of the settings file, as QSettings writes them: how a key
// and a value are escaped within their line.

// What a piece of a line reads as, or why it does not read (never quoting the line).
struct SettingsText {
    std::string text;
    std::string problem;  // empty when the piece reads

    bool reads() const { return problem.empty(); }
};

// A key: "%XX" is the character U+00XX, "%UXXXX" a UTF-16 unit (a surrogate pair must be
// whole), "\" stands for "/", a "%" that starts no escape is itself.
SettingsText unescapeSettingsKey(std::string_view raw);
// Letters, digits, "_", "-" and "." as they are, "/" as "\", every other character as an
// escape. `key` is UTF-8.
std::string escapeSettingsKey(std::string_view key);

// A value after its "=": leading blanks skipped; "\" escapes (\a \b \f \n \r \t \v \" \?
// \' \\, \x and octal numbers as a character); double quotes keep what is inside as it is
// and may enclose any part; an unquoted ";" starts a comment; trailing blanks of a value
// without quotes are dropped unless escaped.
SettingsText unescapeSettingsValue(std::string_view raw);
// The value text of `text`: control characters, "\" and double quotes escaped, quoted
// when it holds ";", ",", "=" or starts or ends with a space. `text` is UTF-8, or with
// `asBytes` any bytes, of which those from 0x7F up are escaped too.
std::string escapeSettingsValue(std::string_view text, bool asBytes);

// `utf8` with every character taken as one byte, or nothing when one is above U+00FF.
std::optional<std::string> bytesOfCharacters(std::string_view utf8);

}  // namespace platform::desktop
