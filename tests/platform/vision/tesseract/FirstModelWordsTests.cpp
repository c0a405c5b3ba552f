#include "platform/vision/tesseract/detail/FirstModelWords.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::vision {
namespace {

// What the Korean model alone reads in a word's ink decides: Hangul, Han or kana where it
// reads them, never the Latin words it misreads (digits, letters, now and then a jamo).
TEST(FirstModelWords, TakesOnlyReadingsMostlyInTheirOwnScript) {
    for (const std::string own : {"글자를", "영역을", "2.0을", "東京都", "ひらがな", "「設定」"}) {
        EXPECT_TRUE(writtenInOwnScript(own)) << own;
    }
    for (const std::string other : {"", "1ㄷ0『4806", "5600085", "[130843886", "0:", "ㄷㄹ", "Corvane", "\xFF"}) {
        EXPECT_FALSE(writtenInOwnScript(other)) << other;
    }
}

TEST(FirstModelWords, TellsReadingsWhollyInTheirOwnScript) {
    for (const std::string own : {"글자를", "東京都", "「設定」", "ひらがな。"}) EXPECT_TRUE(writtenOnlyInOwnScript(own)) << own;
    for (const std::string mixed : {"난16", "2.0을", "\\1타70나", "", "Corvane", "\xFF"}) {
        EXPECT_FALSE(writtenOnlyInOwnScript(mixed)) << mixed;
    }
}

}  // namespace
}  // namespace platform::vision
