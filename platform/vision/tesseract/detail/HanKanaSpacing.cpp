/*
 * Copies a line character by character, holding back each run of spaces until the next character
 * shows whether it stands between two characters written without spaces, and is dropped, or is
 * copied as it was.
 */
#include "platform/vision/tesseract/detail/HanKanaSpacing.h"

#include "platform/vision/HanKanaCharacters.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace platform::vision {

std::string withoutSpacesBetweenHanAndKana(std::string_view line) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    const auto length = static_cast<std::int32_t>(line.size());
    std::string result;
    result.reserve(line.size());
    bool previousCloses = false;  // the character before the spaces, if any
    std::int32_t spacesFrom = -1;
    for (std::int32_t index = 0; index < length;) {
        const std::int32_t start = index;
        UChar32 c = 0;
        U8_NEXT(bytes, index, length, c);
        if (c < 0) return std::string(line);
        if (c == ' ') {
            if (spacesFrom < 0) spacesFrom = start;
            continue;
        }
        const bool closes = isWrittenWithoutSpaces(static_cast<char32_t>(c));
        // In "日 本 A" the first space goes and the second is put back before the A; leading spaces
        // stay, as previousCloses starts false.
        if (spacesFrom >= 0 && !(previousCloses && closes)) {
            result.append(line.substr(static_cast<std::size_t>(spacesFrom), static_cast<std::size_t>(start - spacesFrom)));
        }
        spacesFrom = -1;
        result.append(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
        previousCloses = closes;
    }
    // Trailing spaces have no character after them to decide, so they are kept.
    if (spacesFrom >= 0) result.append(line.substr(static_cast<std::size_t>(spacesFrom)));
    return result;
}

}  // namespace platform::vision
