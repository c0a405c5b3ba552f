/*
 * Classifies characters by ICU's Unicode data, first by script and then as full-width punctuation.
 * The text form decodes one code point and asks the character form.
 */
#include "platform/vision/HanKanaCharacters.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>

namespace platform::vision {

bool isWrittenWithoutSpaces(char32_t character) {
    const auto c = static_cast<UChar32>(character);
    static constexpr std::array kScripts{USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_BOPOMOFO};
    for (const auto script : kScripts) {
        // This looks at script extensions too, so "。" matches although its own script is Common.
        if (uscript_hasScript(c, script)) return true;
    }
    const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    // Width alone would also accept full-width letters such as "Ａ".
    return width == U_EA_FULLWIDTH && u_ispunct(c);
}

bool startsWrittenWithoutSpaces(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    if (length == 0) return false;
    std::int32_t index = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, index, length, c);
    // U8_NEXT leaves `c` negative for an ill-formed sequence.
    return c >= 0 && isWrittenWithoutSpaces(static_cast<char32_t>(c));
}

}  // namespace platform::vision
