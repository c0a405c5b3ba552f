#include "Corvane/helpers/PdfObjectSlots.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::helpers {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Past this every claim is "far too many"; saturating keeps the sums from overflowing.
constexpr std::int64_t kSaturation = std::int64_t{1} << 48;

// PDF's white space, and the vertical tab too: poppler's rebuilding of a damaged table skips
// what C's isspace skips.
bool isWhiteSpace(std::uint8_t byte) {
    return byte == 0 || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r' || byte == ' ';
}

bool isDelimiter(std::uint8_t byte) {
    return std::string_view("()<>[]{}/%").find(static_cast<char>(byte)) != std::string_view::npos;
}

bool isRegular(std::uint8_t byte) { return !isWhiteSpace(byte) && !isDelimiter(byte); }

bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

std::int64_t saturatedSum(std::int64_t a, std::int64_t b) { return std::min(a + b, kSaturation); }

int hexValue(std::uint8_t byte) {
    if (isDigit(byte)) return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
}

// Reads tokens forward from a position, the way a PDF lexer does for the few it needs.
class Reader {
public:
    Reader(Bytes bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    std::size_t position() const { return at_; }

    // White space and comments.
    void skipSpace() {
        while (at_ < bytes_.size()) {
            if (isWhiteSpace(bytes_[at_])) {
                ++at_;
            } else if (bytes_[at_] == '%') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
            } else {
                return;
            }
        }
    }

    // A non-negative number, its fraction dropped; absent when the next token is no number.
    std::optional<std::int64_t> count() {
        skipSpace();
        if (at_ < bytes_.size() && bytes_[at_] == '+') ++at_;
        const std::size_t start = at_;
        std::int64_t value = 0;
        for (; at_ < bytes_.size() && isDigit(bytes_[at_]); ++at_)
            value = std::min(value * 10 + (bytes_[at_] - '0'), kSaturation);
        if (at_ == start) return std::nullopt;
        if (at_ < bytes_.size() && bytes_[at_] == '.')
            for (++at_; at_ < bytes_.size() && isDigit(bytes_[at_]);) ++at_;
        return value;
    }

    bool take(char expected) {
        skipSpace();
        if (at_ >= bytes_.size() || bytes_[at_] != static_cast<std::uint8_t>(expected)) return false;
        ++at_;
        return true;
    }

    // The name whose slash is at the current position, #-escapes decoded; only the first
    // few characters are kept, enough to tell the names asked about.
    std::string name() {
        std::string decoded;
        for (++at_; at_ < bytes_.size() && isRegular(bytes_[at_]); ++at_) {
            std::uint8_t byte = bytes_[at_];
            if (byte == '#' && at_ + 2 < bytes_.size() && hexValue(bytes_[at_ + 1]) >= 0 &&
                hexValue(bytes_[at_ + 2]) >= 0) {
                byte = static_cast<std::uint8_t>(hexValue(bytes_[at_ + 1]) * 16 + hexValue(bytes_[at_ + 2]));
                at_ += 2;
            }
            if (decoded.size() < 8) decoded.push_back(static_cast<char>(byte));
        }
        return decoded;
    }

    // A lone "n" or "f", the kind of a cross-reference table entry.
    bool takeEntryKind() {
        skipSpace();
        if (at_ >= bytes_.size() || (bytes_[at_] != 'n' && bytes_[at_] != 'f')) return false;
        if (at_ + 1 < bytes_.size() && isRegular(bytes_[at_ + 1])) return false;
        ++at_;
        return true;
    }

private:
    Bytes bytes_;
    std::size_t at_;
};

std::string_view text(Bytes bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// "/Size n" and "/Index [first count ...]".
std::int64_t nameClaims(Bytes bytes) {
    std::int64_t largest = 0;
    for (std::size_t slash = text(bytes).find('/'); slash != std::string_view::npos;) {
        Reader reader(bytes, slash);
        const std::string name = reader.name();
        if (name == "Size") {
            largest = std::max(largest, reader.count().value_or(0));
        } else if (name == "Index" && reader.take('[')) {
            while (auto first = reader.count()) {
                auto count = reader.count();
                if (!count) break;
                largest = std::max(largest, saturatedSum(*first, *count));
            }
        }
        slash = text(bytes).find('/', std::max(reader.position(), slash + 1));
    }
    return largest;
}

// The sections of a cross-reference table: "first count" headers among "offset generation
// n|f" entries. Scanning stops at the first other token, and the next keyword is looked for
// after it, so a run of numbers is scanned once however many keywords precede it.
std::int64_t tableClaims(Bytes bytes) {
    constexpr std::string_view keyword = "xref";
    std::int64_t largest = 0;
    for (std::size_t at = text(bytes).find(keyword); at != std::string_view::npos;) {
        const std::size_t end = at + keyword.size();
        const bool standsAlone =
            (at == 0 || !isRegular(bytes[at - 1])) && (end == bytes.size() || !isRegular(bytes[end]));
        Reader reader(bytes, end);
        while (standsAlone) {
            auto first = reader.count();
            auto second = first ? reader.count() : std::nullopt;
            if (!second) break;
            if (!reader.takeEntryKind()) largest = std::max(largest, saturatedSum(*first, *second));
        }
        at = text(bytes).find(keyword, std::max(reader.position(), at + 1));
    }
    return largest;
}

// One past the object number of "N G obj" ending just before `keyword`, or 0.
std::int64_t objectHeaderClaim(Bytes bytes, std::size_t keyword) {
    std::size_t at = keyword;
    const auto skipBack = [&](auto&& matches) {
        const std::size_t before = at;
        while (at > 0 && matches(bytes[at - 1])) --at;
        return at != before;
    };
    if (!skipBack(isWhiteSpace) || !skipBack(isDigit) || !skipBack(isWhiteSpace)) return 0;
    const std::size_t end = at;
    if (!skipBack(isDigit)) return 0;
    std::int64_t number = 0;
    for (std::size_t index = at; index < end; ++index)
        number = std::min(number * 10 + (bytes[index] - '0'), kSaturation);
    return saturatedSum(number, 1);
}

std::int64_t objectHeaderClaims(Bytes bytes) {
    std::int64_t largest = 0;
    for (std::size_t at = text(bytes).find("obj"); at != std::string_view::npos; at = text(bytes).find("obj", at + 1))
        largest = std::max(largest, objectHeaderClaim(bytes, at));
    return largest;
}

}  // namespace

std::int64_t claimedPdfObjectSlots(std::span<const std::uint8_t> pdf) {
    return std::max({nameClaims(pdf), tableClaims(pdf), objectHeaderClaims(pdf)});
}

}  // namespace corvane::helpers
