#pragma once

#include <string_view>

namespace platform::vision {

// Whether a character belongs to the scripts Chinese and Japanese are written in without
// spaces between words: one of its scripts is Han, Hiragana, Katakana or Bopomofo (so "ー",
// "々" and "。" count too), or it is full-width punctuation ("，", "！"). Hangul does not:
// Korean puts a space between its words.
bool isWrittenWithoutSpaces(char32_t character);

// The same for the first code point of UTF-8 text; false for empty or ill-formed text.
bool startsWrittenWithoutSpaces(std::string_view text);

}  // namespace platform::vision
