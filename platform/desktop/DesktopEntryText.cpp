/*
 * Converts between plain program arguments and the text of a desktop entry's Exec value. Writing
 * quotes the argument first and then escapes the result as a string; reading runs the other way,
 * undoing the string escapes, splitting at blanks and last of all reducing doubled percent signs.
 */
#include "platform/desktop/DesktopEntryText.h"

namespace platform::desktop {
namespace {

// Writer and reader share this set, so each backslash added in front of one of these is taken off
// again.
bool escapedInsideQuotes(char character) {
    return character == '"' || character == '`' || character == '$' || character == '\\';
}

std::string quotedArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char character : argument) {
        if (escapedInsideQuotes(character)) quoted += '\\';
        quoted += character;
        if (character == '%') quoted += '%';
    }
    return quoted + '"';
}

// "%%" is a literal "%"; any other field code stays for the caller to see.
std::string withLiteralPercents(const std::string& argument) {
    std::string result;
    for (std::size_t index = 0; index < argument.size(); ++index) {
        result += argument[index];
        // Skipping the second sign keeps it from pairing with a third: "%%%F" becomes "%%F", while
        // "%F" stays as it is.
        if (argument[index] == '%' && index + 1 < argument.size() && argument[index + 1] == '%') ++index;
    }
    return result;
}

// Splits the unescaped command line at blanks outside quotes.
class ExecSplitter {
public:
    explicit ExecSplitter(std::string_view line) : line_(line) {}

    std::optional<std::vector<std::string>> split() {
        for (index_ = 0; index_ < line_.size(); ++index_) {
            const char character = line_[index_];
            if (character == '"') {
                if (!readQuoted()) return std::nullopt;
            } else if (character == ' ' || character == '\t' || character == '\n') {
                endArgument();
            } else {
                // Quoted and unquoted pieces without a blank between them build up one argument:
                // a"b c"d gives "ab cd".
                current_ += character;
                started_ = true;
            }
        }
        endArgument();
        return arguments_;
    }

private:
    bool readQuoted() {
        // Set before any character is read, so that "" counts as an empty argument instead of
        // vanishing.
        started_ = true;
        for (++index_; index_ < line_.size(); ++index_) {
            const char character = line_[index_];
            if (character == '"') return true;
            // A backslash before any other character is kept as an ordinary one.
            if (character == '\\' && index_ + 1 < line_.size() && escapedInsideQuotes(line_[index_ + 1])) {
                current_ += line_[++index_];
            } else {
                current_ += character;
            }
        }
        return false;
    }

    void endArgument() {
        if (started_) arguments_.push_back(withLiteralPercents(current_));
        current_.clear();
        started_ = false;
    }

    std::string_view line_;
    std::size_t index_ = 0;
    std::string current_;
    bool started_ = false;
    std::vector<std::string> arguments_;
};

std::optional<char> unescapedCharacter(char code) {
    switch (code) {
    case 's': return ' ';
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '\\': return '\\';
    default: return std::nullopt;
    }
}

}  // namespace

std::string DesktopEntryText::escaped(std::string_view value) {
    std::string result;
    for (const char character : value) {
        switch (character) {
        case '\\': result += "\\\\"; break;
        case '\n': result += "\\n"; break;
        case '\t': result += "\\t"; break;
        case '\r': result += "\\r"; break;
        default: result += character;
        }
    }
    return result;
}

std::string DesktopEntryText::unescaped(std::string_view value) {
    std::string result;
    for (std::size_t index = 0; index < value.size(); ++index) {
        // A backslash at the very end, or before an unknown code, is copied alone; the character
        // after it is then read in its own right.
        const auto replacement = value[index] == '\\' && index + 1 < value.size()
                                     ? unescapedCharacter(value[index + 1]) : std::nullopt;
        if (replacement) {
            result += *replacement;
            ++index;
        } else {
            result += value[index];
        }
    }
    return result;
}

// The order matters: /opt/a$b is first quoted as "/opt/a\$b" and then escaped to "/opt/a\\$b".
std::string DesktopEntryText::execValue(std::string_view program) { return escaped(quotedArgument(program)); }

std::optional<std::vector<std::string>> DesktopEntryText::execArguments(std::string_view value) {
    // The splitter only views the unescaped text, a temporary that lives until the end of this
    // statement, so the splitter must not be kept longer.
    return ExecSplitter(unescaped(value)).split();
}

}  // namespace platform::desktop
