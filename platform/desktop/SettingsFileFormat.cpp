/*
 * Converts between the bytes of a settings file and a map of text keys to text values. Reading
 * runs through FileReader, which cuts the bytes into lines, carries the current group from one
 * line to the next, and undoes the escapes of a value before its "@" marker. Writing goes the
 * other way, marker first and escapes second, and gathers the lines by group. Both directions ask
 * isStorableSettingsKey, so they agree on which keys a file may hold.
 */
#include "platform/desktop/SettingsFileFormat.h"

#include "platform/desktop/SettingsFileEscapes.h"
#include "platform/foundation/Utf8.h"

#include <array>
#include <optional>

namespace platform::desktop {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 2> kUtf16ByteOrderMarks{"\xFF\xFE", "\xFE\xFF"};
// QSettings' serialized types other than text; a settings value is never one of them.
constexpr std::array<std::string_view, 5> kForeignForms{"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Only the ASCII letters of `text` are folded, so `lowercase` must come without capitals: one
// there would never match.
bool equalsCaseless(std::string_view text, std::string_view lowercase) {
    if (text.size() != lowercase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowercase[i]) return false;
    }
    return true;
}

bool holdsControlCharacter(std::string_view line) {
    for (const char c : line) {
        // Where char is signed, the bytes of characters beyond ASCII are negative and would count
        // as below 0x20 without the cast.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
    }
    return false;
}

// QSettings' markers at the start of a value: "@@" for a text that starts with "@",
// "@String(...)" and "@ByteArray(...)" for text it could not write plainly.
SettingsText decodeValueForm(SettingsText value) {
    std::string& text = value.text;
    if (text.size() < 2 || text[0] != '@') return value;
    // The forms count only when closed: "@Rect(1" stays the text it is.
    if (text.back() == ')') {
        const auto inner = [&text](std::string_view form) {
            // "@String(abc)" has 12 characters and its form 8, so 12 - 8 - 1 = 3 are taken from
            // index 8. The form ends in "(" and the text in ")", so the length cannot drop below
            // zero.
            return std::string(text, form.size(), text.size() - form.size() - 1);
        };
        if (text.starts_with("@String(")) {
            text = inner("@String(");
            return value;
        }
        if (text.starts_with("@ByteArray(")) {
            auto bytes = bytesOfCharacters(inner("@ByteArray("));
            return bytes ? SettingsText{std::move(*bytes), {}}
                         : SettingsText{{}, "a byte array holds a character above U+00FF"};
        }
        for (const auto form : kForeignForms) {
            if (text.starts_with(form)) return {{}, "a value is a serialized object, not text"};
        }
        if (text == "@Invalid()") return {{}, "a value is marked invalid"};
    }
    // "@@home" becomes "@home", while "@home" with its single "@" is kept. "@@String(x)" matches
    // no form above and comes out as the literal text "@String(x)".
    if (text[1] == '@') text.erase(0, 1);
    return value;
}

std::string encodeValue(const std::string& value) {
    // This test goes first: bytes inside "@ByteArray(...)" need no doubled "@", because
    // decodeValueForm returns them without looking for another marker.
    if (!isValidUTF8(value)) return escapeSettingsValue("@ByteArray(" + value + ")", true);
    if (value.starts_with('@')) return escapeSettingsValue("@" + value, false);
    return escapeSettingsValue(value, false);
}

std::string groupHeader(const std::string& group) {
    // QSettings keeps "[General]" for keys outside any group.
    if (equalsCaseless(group, "general")) return "[%" + group + "]\n";
    return "[" + escapeSettingsKey(group) + "]\n";
}

// Takes a file apart line by line; a line that does not read is noted and skipped.
class FileReader {
public:
    SettingsFileContents read(std::string_view bytes) {
        // Left in place, the mark would stick to the first line and hide a "[" or become part of a
        // key.
        if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
        for (const auto mark : kUtf16ByteOrderMarks) {
            if (bytes.starts_with(mark)) {
                lineNumber_ = 1;
                problem("the file is UTF-16 text");
                return std::move(contents_);
            }
        }
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            std::string_view line = bytes.substr(0, end);
            // The last line may lack its line end. `end` is then npos, and end + 1 would wrap to
            // 0, remove nothing and loop forever.
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            if (line.ends_with('\r')) line.remove_suffix(1);
            ++lineNumber_;
            readLine(line);
        }
        // A plain return would copy the member. The reader is spent afterwards, so each parse
        // makes a new one.
        return std::move(contents_);
    }

private:
    void readLine(std::string_view line) {
        // Checked line by line, so that one bad line does not cost the others.
        if (!isValidUTF8(line)) return problem("the line is not UTF-8 text");
        if (holdsControlCharacter(line)) return problem("the line holds a control character");
        line = trimBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') return readGroupHeader(line);
        readEntry(line);
    }

    void readGroupHeader(std::string_view line) {
        // Reset before any check, so a header that fails leaves no group and readEntry refuses its
        // lines instead of adding them to the group before.
        group_.reset();
        if (line.size() < 3 || line.back() != ']') return problem("a group name is not closed by \"]\"");
        const std::string_view raw = trimBlanks(line.substr(1, line.size() - 2));
        if (equalsCaseless(raw, "general")) {
            group_ = std::string();
        } else if (equalsCaseless(raw, "%general")) {
            // Matched before unescaping, where "%" would open an escape.
            group_ = std::string(raw.substr(1));
        } else if (auto name = unescapeSettingsKey(raw); name.reads() && !name.text.empty()) {
            group_ = std::move(name.text);
        } else {
            problem("a group name does not read");
        }
    }

    void readEntry(std::string_view line) {
        if (!group_) return problem("the line is in a group whose name does not read");
        // The first "=" splits the line: "a=b=c" is key "a" with the rest as its value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return problem("the line holds no \"=\"");
        const std::string_view rawKey = trimBlanks(line.substr(0, equals));
        if (rawKey.find_first_of("\";") != std::string_view::npos) return problem("a key holds a quote or \";\"");
        auto key = unescapeSettingsKey(rawKey);
        if (!key.reads()) return problem(key.problem);
        std::string fullKey = group_->empty() ? std::move(key.text) : *group_ + "/" + key.text;
        // A line "=5" gives the key "" in the general group and "g/" in a group "g"; neither can
        // be stored.
        if (!isStorableSettingsKey(fullKey)) return problem("the key cannot be stored");
        auto value = unescapeSettingsValue(line.substr(equals + 1));
        if (value.reads()) value = decodeValueForm(std::move(value));
        if (!value.reads()) return problem(value.problem);
        // Unlike the other problems of an entry, this one does not skip the line: its value
        // replaces the earlier one.
        if (contents_.entries.contains(fullKey)) problem("a key appears again; the last value is kept");
        contents_.entries.insert_or_assign(std::move(fullKey), std::move(value.text));
    }

    void problem(std::string reason) { contents_.problems.push_back({lineNumber_, std::move(reason)}); }

    SettingsFileContents contents_;
    std::size_t lineNumber_ = 0;
    // The group of the lines that follow: empty for the general one, none after a group
    // header that does not read (its lines cannot be put anywhere).
    std::optional<std::string> group_ = std::string();
};

}  // namespace

SettingsFileContents parseSettingsFile(std::string_view bytes) { return FileReader().read(bytes); }

std::string serializeSettingsFile(const SettingsEntries& entries) {
    std::string general;
    // In key order, keys without a group fall between grouped ones ("a", "a/x", "b"), so lines are
    // gathered here before any header is written.
    std::map<std::string, std::string, std::less<>> groups;
    for (const auto& [key, value] : entries) {
        if (!isStorableSettingsKey(key)) continue;
        const std::size_t slash = key.find('/');
        // Only the first "/" ends the group: "a/b/c" is the name "b/c" in group "a".
        const std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
        const std::string line = escapeSettingsKey(name) + "=" + encodeValue(value) + "\n";
        if (slash == std::string::npos) {
            general += line;
        } else {
            groups[key.substr(0, slash)] += line;
        }
    }
    // Without storable entries the file is empty, which reads back as no entries and no problems.
    std::string file = general.empty() ? std::string() : "[General]\n" + general;
    for (const auto& [group, lines] : groups) {
        if (!file.empty()) file += "\n";
        file += groupHeader(group) + lines;
    }
    return file;
}

bool isStorableSettingsKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || !isValidUTF8(key)) return false;
    const std::size_t slash = key.find('/');
    // "g/" has its slash at 1 and size 2, and 2 < 2 fails; "g/a" passes.
    return slash == std::string_view::npos || slash + 1 < key.size();
}

}  // namespace platform::desktop
