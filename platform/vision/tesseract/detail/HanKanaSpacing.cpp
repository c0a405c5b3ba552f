#include "platform/vision/tesseract/detail/HanKanaSpacing.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>

namespace platform::vision {
namespace {

bool writtenWithoutSpaces(UChar32 c) {
    static constexpr std::array kScripts{USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_BOPOMOFO};
    for (const auto script : kScripts) {
        if (uscript_hasScript(c, script)) return true;
    }
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_FULLWIDTH && u_ispunct(c);
}

}  // namespace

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
        const bool closes = writtenWithoutSpaces(c);
        if (spacesFrom >= 0 && !(previousCloses && closes)) {
            result.append(line.substr(static_cast<std::size_t>(spacesFrom), static_cast<std::size_t>(start - spacesFrom)));
        }
        spacesFrom = -1;
        result.append(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
        previousCloses = closes;
    }
    if (spacesFrom >= 0) result.append(line.substr(static_cast<std::size_t>(spacesFrom)));
    return result;
}

}  // namespace platform::vision
