#pragma once

#include <string>
#include <string_view>

namespace platform::vision {

// A line of the engine's reading as Chinese and Japanese are written: without the spaces
// the engine puts between two of their characters (it reads each ideograph or kana as a word
// of its own and joins words with a space). A character counts when one of its scripts is
// Han, Hiragana, Katakana or Bopomofo (so "ー", "々" and "。" do too), or when it is
// full-width punctuation ("，", "！"). Spaces next to anything else stay as the engine
// read them: beside Latin words and digits, and between Hangul syllables, where Korean
// puts a space between words. Text that is not well-formed UTF-8 is left alone.
std::string withoutSpacesBetweenHanAndKana(std::string_view line);

}  // namespace platform::vision
