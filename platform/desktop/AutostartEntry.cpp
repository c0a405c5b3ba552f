/*
 * Reads and writes the few keys of a desktop entry that matter for autostart. Parsing goes line by
 * line and passes each key of the main group to one function that updates the entry; a second
 * check then compares the program found with an executable. Quoting and escaping are left to
 * DesktopEntryText in both directions.
 */
#include "platform/desktop/AutostartEntry.h"

#include "platform/desktop/DesktopEntryText.h"

#include <algorithm>

namespace platform::desktop {
namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool booleanValue(std::string_view value) { return value == "true" || value == "1"; }

void apply(AutostartEntry& entry, std::string_view key, std::string_view value) {
    if (key == "Hidden") {
        entry.hidden = booleanValue(value);
    } else if (key == "X-GNOME-Autostart-enabled") {
        // Only an explicit false or 0 switches the entry off, whereas Hidden needs an explicit
        // true or 1.
        entry.disabledInGnome = value == "false" || value == "0";
    } else if (key == "Exec") {
        const auto arguments = DesktopEntryText::execArguments(value);
        // Cleared first, so an unreadable later Exec does not leave the program of an earlier one
        // standing.
        entry.program.reset();
        if (arguments && !arguments->empty()) entry.program = arguments->front();
    }
}

}  // namespace

AutostartEntry AutostartEntry::parse(std::string_view contents) {
    AutostartEntry entry;
    bool inGroup = false;
    while (!contents.empty()) {
        // Without a newline, find gives npos and the minimum takes the whole rest as the last
        // line.
        const auto end = std::min(contents.find('\n'), contents.size());
        const auto line = trimmed(contents.substr(0, end));
        contents.remove_prefix(std::min(end + 1, contents.size()));
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == kGroup;
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        apply(entry, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return entry;
}

std::string AutostartEntry::contents(const std::filesystem::path& executable, std::string_view displayName) {
    return std::string(kGroup) + "\nType=Application\nName=" + DesktopEntryText::escaped(displayName) +
           "\nExec=" + DesktopEntryText::execValue(executable.string()) +
           "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntry::starts(const std::filesystem::path& executable) const {
    if (!program || program->empty()) return false;
    if (program->find('/') == std::string::npos) return *program == executable.filename().string();
    // Compares text only: "/usr/bin/../bin/app" equals "/usr/bin/app", but symbolic links are not
    // followed.
    return std::filesystem::path(*program).lexically_normal() == executable.lexically_normal();
}

}  // namespace platform::desktop
