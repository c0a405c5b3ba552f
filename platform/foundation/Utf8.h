#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

bool isValidUTF8(std::string_view text);

// The first `maxCharacters` Unicode scalars of `text`, never cutting a UTF-8 sequence.
// Ill-formed bytes count as one character each.
std::string_view utf8Prefix(std::string_view text, std::size_t maxCharacters);

// Trims white space and line breaks (ASCII and Unicode) from both ends.
std::string trimWhitespaceAndNewlines(std::string_view text);

}  // namespace platform
