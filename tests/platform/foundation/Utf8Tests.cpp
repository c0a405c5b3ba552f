/*
 * Pins down how UTF-8 text is cut to a number of characters, checked for validity and trimmed at
 * both ends, with multi-byte and ill-formed input.
 */
#include "platform/foundation/Utf8.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8, PrefixCountsCharactersAndNeverCutsASequence) {
    const std::string text = "a\u00e9\u4e2d\U0001F600b";  // 1, 2, 3 and 4 bytes
    EXPECT_EQ(utf8Prefix(text, 0), "");
    EXPECT_EQ(utf8Prefix(text, 2), "a\u00e9");
    // Four characters take 1 + 2 + 3 + 4 = 10 of the 11 bytes, so only the "b" goes.
    EXPECT_EQ(utf8Prefix(text, 4), "a\u00e9\u4e2d\U0001F600");
    EXPECT_EQ(utf8Prefix(text, 99), text);
    // A cut-off sequence at the end is one (ill-formed) character.
    const std::string broken = std::string("ab") + "\xE4\xB8";
    // "a", "b" and the two leftover bytes count as three characters, so all four bytes come back.
    EXPECT_EQ(utf8Prefix(broken, 3).size(), broken.size());
}

TEST(Utf8, Validity) {
    EXPECT_TRUE(isValidUTF8(""));
    EXPECT_TRUE(isValidUTF8("Apple M2 \u2122"));
    EXPECT_FALSE(isValidUTF8("\xC3"));
    EXPECT_FALSE(isValidUTF8("\xED\xA0\x80"));  // an encoded surrogate
    EXPECT_FALSE(isValidUTF8("\xFF"));
}

TEST(Utf8, TrimsUnicodeWhiteSpaceAndLineBreaks) {
    EXPECT_EQ(trimWhitespaceAndNewlines(" \t\n Intel Core \r\n"), "Intel Core");
    EXPECT_EQ(trimWhitespaceAndNewlines("\u00a0\u2028chip\u3000"), "chip");
    EXPECT_EQ(trimWhitespaceAndNewlines(" \n "), "");
    EXPECT_EQ(trimWhitespaceAndNewlines("inner  space"), "inner  space");
}

}  // namespace
}  // namespace platform
