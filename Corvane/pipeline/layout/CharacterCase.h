#pragma once

#include <string_view>

namespace corvane::pipeline {

// Whether one user-perceived character (UTF-8) is lowercase: its first scalar, the base that
// any marks after it attach to, has Unicode's Lowercase property. So "é" spelled as "e" and a
// combining accent is lowercase; "É", a digit with a mark, and capitals that have no
// lowercase form ("ℂ", "𝐀") are not.
bool isLowercaseCharacter(std::string_view character);

}  // namespace corvane::pipeline
