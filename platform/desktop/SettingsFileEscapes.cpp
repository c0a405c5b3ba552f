/*
 * Translates keys and values between their text in the settings file and their UTF-8 content, in
 * both directions. Keys are read through KeyReader, which joins UTF-16 units into characters;
 * values through ValueReader, a one-pass scanner over quotes, escapes and blanks. Either reader
 * reports trouble in SettingsText::problem, and the text gathered so far stays in the result, so
 * callers check reads() first. The writers choose escapes by what these readers accept, so a
 * change to one side needs the matching change on the other.
 */
#include "platform/desktop/SettingsFileEscapes.h"

#include <cstdint>

namespace platform::desktop {
namespace {

// Eight hex digits just fill 32 bits, so a number within this limit cannot overflow.
constexpr std::size_t kMostNumberDigits = 8;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Needs a valid digit. The tests run from the highest range down, as in ASCII the digits come
// before the capitals and those before the small letters.
std::uint32_t digitValue(char c) {
    if (c >= 'a') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A') return static_cast<std::uint32_t>(c - 'A' + 10);
    return static_cast<std::uint32_t>(c - '0');
}

bool isSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Appends `c` as UTF-8, so U+00E9 becomes the bytes C3 A9. For a surrogate or a number above
// U+10FFFF it returns false and leaves `out` as it was.
bool appendCharacter(std::string& out, std::uint32_t c) {
    if (c > 0x10FFFF || isSurrogate(c)) return false;
    const auto byte = [](std::uint32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | (c >> 6));
        out += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += byte(0xE0 | (c >> 12));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    } else {
        out += byte(0xF0 | (c >> 18));
        out += byte(0x80 | ((c >> 12) & 0x3F));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
    return true;
}

// The character that starts at text[i] of well-formed UTF-8; `i` moves past it.
std::uint32_t nextCharacter(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The mask drops the length bits of the lead byte: C3 has one extra byte, 0x3F >> 1 is 0x1F
    // and leaves 3; with A9 that gives (3 << 6) | 0x29 = 0xE9.
    std::uint32_t value = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    return value;
}

// Fills from the right and pads with zeros; bits beyond `digits` places are lost, so callers pass
// values that fit.
std::string upperHex(std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int k = digits - 1; k >= 0; --k, value >>= 4) text[static_cast<std::size_t>(k)] = kDigits[value & 0xF];
    return text;
}

std::string lowerHexEscape(unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "\\x";
    if (byte >= 0x10) text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
    return text;
}

// The UTF-16 unit of a "%XX" or "%UXXXX" escape at raw[i], and its length.
struct KeyEscape {
    std::uint32_t unit = 0;
    std::size_t length = 0;
};

// Expects a "%" at raw[i]. "U" is no hex digit, so it cannot be mistaken for the start of a
// two-digit escape.
std::optional<KeyEscape> keyEscapeAt(std::string_view raw, std::size_t i) {
    const bool wide = i + 1 < raw.size() && raw[i + 1] == 'U';
    const std::size_t first = i + (wide ? 2 : 1);
    const std::size_t digits = wide ? 4 : 2;
    if (first + digits > raw.size()) return std::nullopt;
    KeyEscape escape{0, first + digits - i};
    for (std::size_t k = first; k < first + digits; ++k) {
        if (!isHexDigit(raw[k])) return std::nullopt;
        escape.unit = escape.unit * 16 + digitValue(raw[k]);
    }
    return escape;
}

// Joins the UTF-16 units of key escapes into characters.
class KeyReader {
public:
    void addUnit(std::uint32_t unit) {
        if (pendingHigh_) {
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            // The units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            if (low) appendCharacter(result_.text, 0x10000 + ((*pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00));
            if (!low) fail();
            pendingHigh_.reset();
        } else if (isHighSurrogate(unit)) {
            pendingHigh_ = unit;
        } else if (isSurrogate(unit)) {
            fail();
        } else {
            appendCharacter(result_.text, unit);
        }
    }
    void addByte(char byte) {
        // A plain byte between the two halves breaks the pair.
        if (pendingHigh_) fail();
        result_.text += byte;
    }
    SettingsText finish() {
        if (pendingHigh_) fail();
        return std::move(result_);
    }

private:
    // The problem stays set while reading goes on, so a later good character does not hide it.
    void fail() { result_.problem = "a key holds half of a surrogate pair"; }

    SettingsText result_;
    // A high surrogate waiting for the low one, which must be the very next unit.
    std::optional<std::uint32_t> pendingHigh_;
};

// Reads one value, keeping QSettings' rules for quotes, escapes and blanks.
class ValueReader {
public:
    explicit ValueReader(std::string_view raw) : raw_(raw) {}

    SettingsText read() {
        skipBlanks();
        while (i_ < raw_.size() && result_.reads()) {
            const char c = raw_[i_];
            if (c == '\\') {
                readEscape();
            } else if (c == '"') {
                readQuote();
            } else if (c == ';' && !inQuotes_) {
                break;
            } else {
                result_.text += c;
                ++i_;
            }
        }
        // An earlier problem is kept rather than replaced by this one.
        if (inQuotes_ && result_.reads()) result_.problem = "a quotation is not closed";
        if (!quoted_) chopTrailingBlanks();
        return std::move(result_);
    }

private:
    void skipBlanks() {
        while (i_ < raw_.size() && isBlank(raw_[i_])) ++i_;
    }

    void readQuote() {
        ++i_;
        quoted_ = true;
        inQuotes_ = !inQuotes_;
        // Blanks after a closing quote are dropped, so "a" b reads as ab.
        if (!inQuotes_) skipBlanks();
        chopLimit_ = result_.text.size();
    }

    void readEscape() {
        if (++i_ == raw_.size()) return fail("a line ends in a backslash");
        const char c = raw_[i_++];
        if (const char named = namedEscape(c)) {
            result_.text += named;
        } else if (c == 'x') {
            readNumber(16, isHexDigit);
        } else if (isOctalDigit(c)) {
            // The octal digit just taken belongs to the number, so step back for readNumber.
            --i_;
            readNumber(8, isOctalDigit);
        } else {
            return fail("an unknown escape");
        }
        // Shields an escaped blank from chopping: in a\x20 followed by a plain blank, the limit is
        // 2, so only the plain one goes.
        chopLimit_ = result_.text.size();
    }

    static char namedEscape(char c) {
        switch (c) {
            case 'a': return '\a';
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            case 'v': return '\v';
            case '"':
            case '?':
            case '\'':
            case '\\': return c;
            // Zero means no named escape; a NUL is written as a number instead, so the two cannot
            // clash.
            default: return 0;
        }
    }

    void readNumber(std::uint32_t base, bool (*isDigit)(char)) {
        std::uint32_t value = 0;
        std::size_t digits = 0;
        // Lets a ninth digit through on purpose: the count then passes the limit and the number is
        // refused, instead of its tail being read as text.
        for (; i_ < raw_.size() && isDigit(raw_[i_]) && digits <= kMostNumberDigits; ++i_, ++digits) {
            value = value * base + digitValue(raw_[i_]);
        }
        if (digits == 0 || digits > kMostNumberDigits || !appendCharacter(result_.text, value)) {
            fail("an escaped number is not a character");
        }
    }

    void chopTrailingBlanks() {
        auto& text = result_.text;
        while (text.size() > chopLimit_ && isBlank(text.back())) text.pop_back();
    }

    void fail(const char* problem) { result_.problem = problem; }

    std::string_view raw_;
    std::size_t i_ = 0;
    SettingsText result_;
    bool quoted_ = false;
    bool inQuotes_ = false;
    // Length of the text that chopping must leave alone.
    std::size_t chopLimit_ = 0;
};

const char* namedEscapeOf(char c) {
    switch (c) {
        case '\a': return "\\a";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        case '\v': return "\\v";
        case '"': return "\\\"";
        case '\\': return "\\\\";
        default: return nullptr;
    }
}

// Separators are sought in the plain text, blanks at the ends of the escaped one, where a tab has
// already become \t and only spaces can still be lost.
bool quotingNeeded(std::string_view text, std::string_view escaped) {
    if (text.find_first_of(";,=") != std::string_view::npos) return true;
    return !escaped.empty() && (escaped.front() == ' ' || escaped.back() == ' ');
}

}  // namespace

SettingsText unescapeSettingsKey(std::string_view raw) {
    KeyReader reader;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '\\') {
            reader.addByte('/');
            // A "%" without a full escape yields nothing here and falls through to the plain byte
            // below.
            ++i;
        } else if (const auto escape = raw[i] == '%' ? keyEscapeAt(raw, i) : std::nullopt) {
            reader.addUnit(escape->unit);
            i += escape->length;
        } else {
            reader.addByte(raw[i++]);
        }
    }
    return reader.finish();
}

std::string escapeSettingsKey(std::string_view key) {
    std::string out;
    for (std::size_t i = 0; i < key.size();) {
        const std::uint32_t c = nextCharacter(key, i);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == '/') {
            out += '\\';
        } else if (c <= 0xFF) {
            // Two digits reach U+00FF, so U+00E9 becomes %E9 as a character, not as its two UTF-8
            // bytes.
            out += "%" + upperHex(c, 2);
        } else if (c <= 0xFFFF) {
            out += "%U" + upperHex(c, 4);
        } else {
            // The reverse of KeyReader's joining: U+1F600 becomes %UD83D%UDE00.
            out += "%U" + upperHex(0xD800 + ((c - 0x10000) >> 10), 4);
            out += "%U" + upperHex(0xDC00 + ((c - 0x10000) & 0x3FF), 4);
        }
    }
    return out;
}

SettingsText unescapeSettingsValue(std::string_view raw) { return ValueReader(raw).read(); }

std::string escapeSettingsValue(std::string_view text, bool asBytes) {
    std::string out;
    // The reader takes every hex digit after "\x", so a digit right after one is escaped too.
    bool afterNumber = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Byte 1 followed by "a" is written \x1\x61, because \x1a would read as one character. The
        // flag stays set, as this digit is itself a numeric escape now.
        if (afterNumber && isHexDigit(c)) {
            out += lowerHexEscape(byte);
            continue;
        }
        afterNumber = false;
        if (const char* named = namedEscapeOf(c)) {
            out += named;
        } else if (byte < 0x20 || byte == 0x7F || (asBytes && byte >= 0x80)) {
            // With `asBytes`, byte E9 is written \xe9, which reads back as the character U+00E9;
            // bytesOfCharacters then restores the single byte.
            out += lowerHexEscape(byte);
            afterNumber = true;
        } else {
            out += c;
        }
    }
    // Quotes within the text are already escaped, so the added pair cannot be closed early.
    return quotingNeeded(text, out) ? "\"" + out + "\"" : out;
}

std::optional<std::string> bytesOfCharacters(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t c = nextCharacter(utf8, i);
        // One character too large refuses the whole text rather than losing its upper bits; empty
        // input gives an empty string, not nothing.
        if (c > 0xFF) return std::nullopt;
        bytes += static_cast<char>(static_cast<unsigned char>(c));
    }
    return bytes;
}

}  // namespace platform::desktop
