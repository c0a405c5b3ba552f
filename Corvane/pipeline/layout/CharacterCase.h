#pragma once

#include <string_view>

namespace corvane::pipeline {

// Whether one user-perceived character (UTF-8) is lowercase: a single scalar with
// Unicode's Lowercase property, or a character that lower-casing leaves unchanged and that
// has case at all (a cased scalar, or upper-casing changes it). So "é" spelled as "e" and a
// combining accent is lowercase; a digit with a mark, or "É", is not.
bool isLowercaseCharacter(std::string_view character);

}  // namespace corvane::pipeline
