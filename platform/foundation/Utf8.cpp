/*
 * Checks, cuts and trims UTF-8 with ICU's macros, which walk the bytes by an int32_t index and
 * step over a whole sequence at a time.
 */
#include "platform/foundation/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

// ICU's UTF-8 iteration macros cast in the C style inside their expansion.
#pragma GCC diagnostic ignored "-Wold-style-cast"

namespace platform {
namespace {

int32_t length(std::string_view text) { return static_cast<int32_t>(text.size()); }

}  // namespace

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    while (i < length(text)) {
        UChar32 c = 0;
        // Moves i past the sequence and makes c negative when it is ill-formed.
        U8_NEXT(bytes, i, length(text), c);
        if (c < 0) return false;
    }
    return true;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxCharacters) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    for (std::size_t count = 0; count < maxCharacters && i < length(text); ++count) {
        // For "aéb" and two characters, i goes from 0 to 1 to 3, which keeps "aé".
        U8_FWD_1(bytes, i, length(text));
    }
    return text.substr(0, static_cast<std::size_t>(i));
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t start = 0;
    int32_t end = length(text);
    while (start < end) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        // An ill-formed sequence counts as text, so trimming stops there and keeps it.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    // Text that is all white space has start equal to end by now, so this loop is skipped and the
    // result is empty.
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        // Steps back over one sequence, with start as the bound it may not pass.
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace platform
