#pragma once

#include <string>
#include <string_view>

namespace corvane::bench {

// The language an image of the corpus is read in, from its kind of screen (screenKind):
// "hans" Chinese (simplified), "hant" Chinese (traditional), "ja" Japanese, "ko" Korean,
// anything else English.
struct ScreenLanguage {
    std::string identifier;  // the recognition language our readings are set to ("zh-Hans")
    std::string models;      // what the command line reads with, as our back end does ("chi_sim+eng")
    bool eastAsian = false;  // read through the image analyzer too, and the command line in both layouts
};

ScreenLanguage screenLanguage(std::string_view imageName);

// Whether a line of `text` has white space between two Han or kana characters (Chinese and
// Japanese are written without); a line break is no such space.
bool spacedBetweenHanOrKana(std::string_view text);

}  // namespace corvane::bench
