#include "Corvane/pipeline/layout/CharacterCase.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace corvane::pipeline {

// Marks carry no case of their own, so the base decides. Comparing case mappings instead
// would take a capital without a lowercase form for a lowercase letter: lowering leaves it
// unchanged.
bool isLowercaseCharacter(std::string_view character) {
    if (character.empty()) return false;
    const auto scalars = icu::UnicodeString::fromUTF8(
        icu::StringPiece(character.data(), static_cast<int32_t>(character.size())));
    return u_hasBinaryProperty(scalars.char32At(0), UCHAR_LOWERCASE) != 0;
}

}  // namespace corvane::pipeline
