#include "Corvane/pipeline/layout/CharacterCase.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace corvane::pipeline {
namespace {

bool hasProperty(const icu::UnicodeString& scalars, UProperty property) {
    return scalars.countChar32() == 1 && u_hasBinaryProperty(scalars.char32At(0), property) != 0;
}

}  // namespace

bool isLowercaseCharacter(std::string_view character) {
    if (character.empty()) return false;
    const auto scalars = icu::UnicodeString::fromUTF8(
        icu::StringPiece(character.data(), static_cast<int32_t>(character.size())));
    if (hasProperty(scalars, UCHAR_LOWERCASE)) return true;
    icu::UnicodeString lowered = scalars;
    lowered.toLower(icu::Locale::getRoot());
    if (lowered != scalars) return false;
    icu::UnicodeString raised = scalars;
    raised.toUpper(icu::Locale::getRoot());
    return hasProperty(scalars, UCHAR_CASED) || raised != scalars;
}

}  // namespace corvane::pipeline
