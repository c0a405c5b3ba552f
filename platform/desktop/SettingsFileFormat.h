#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The settings as the file holds them: every value as text, its type decided by whoever
// reads the key. A key in a group other than the general one reads "group/key".
using SettingsEntries = std::map<std::string, std::string, std::less<>>;

// A line that was not taken in, and why. The reason never quotes the line: the file may
// hold the user's clipboard text.
struct SettingsFileProblem {
    std::size_t line = 0;  // counted from 1
    std::string reason;

    bool operator==(const SettingsFileProblem&) const = default;
};

struct SettingsFileContents {
    SettingsEntries entries;
    std::vector<SettingsFileProblem> problems;

    // Every line was taken in: writing `entries` back loses nothing of the file but its
    // comments and layout.
    bool isWhole() const { return problems.empty(); }
};

// Reads the INI form that QSettings writes: "[General]" and other groups, "key=value"
// lines with QSettings' key escapes (%XX, %UXXXX, "\" for "/") and value escapes and
// quoting, its "@@", "@String(...)" and "@ByteArray(...)" values, comments after ";" and
// lines starting with "#", a UTF-8 byte order mark, "\n" or "\r\n" line ends.
//
// Values are never deserialized: a serialized variant ("@Variant(...)" and the other
// forms of QSettings' own types) is a problem of its line, as is a line that is not UTF-8
// text, holds a control character, or does not parse. Such lines are skipped and the
// others still read, so whatever can be salvaged is. Unlike QSettings, an unquoted ","
// is part of the text (a list written by hand reads as the text the user typed), and an
// unknown escape, a line continuation or a key that appears twice is a problem instead of
// being dropped quietly.
//
// A pure function over bytes: any input is safe.
SettingsFileContents parseSettingsFile(std::string_view bytes);

// The file that parseSettingsFile reads back to exactly `entries`, byte for byte in every
// value (new lines, quotes, "=", ";", "#", leading and trailing spaces and empty values
// included). Text that is not UTF-8 is kept as a byte array. QSettings reads the file too.
// Entries whose key is not storable are left out.
std::string serializeSettingsFile(const SettingsEntries& entries);

// A key the file can hold: UTF-8 text, not empty, not starting with "/", and, when it has
// a group ("group/key"), a name after the group.
bool isStorableSettingsKey(std::string_view key);

}  // namespace platform::desktop
