/*
 * Pins how text is cut into user-visible characters, how letter case is judged and how line ends
 * are cleaned. Suffixes are matched by whole grapheme clusters, so a byte-wise match inside a
 * cluster does not count. cleanedLineEnd turns a trailing hyphen into a marker, and cleanedUpText
 * resolves such a marker: followed by a space it vanishes and joins the word, and otherwise it
 * becomes a hyphen again.
 */
#include "Corvane/pipeline/layout/CharacterCase.h"
#include "Corvane/pipeline/layout/GraphemeClusters.h"
#include "Corvane/pipeline/layout/LineEndReplacements.h"
#include "Corvane/pipeline/layout/TextCleanUp.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::pipeline {
namespace {

namespace GC = GraphemeClusters;

const std::string acute = "\xCC\x81";                               // U+0301, combining
const std::string thumbsUp = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";    // with a skin tone
const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman ZWJ girl
const std::string arabicNumberSign = "\xD8\x80";                    // U+0600, prepended to what follows

TEST(GraphemeClusters, FirstAndLastCharactersAreWholeClusters) {
    EXPECT_EQ(GC::firstCharacter("e" + acute + "tude"), "e" + acute);
    EXPECT_EQ(GC::lastCharacter("caf" + std::string("e") + acute), "e" + acute);
    EXPECT_EQ(GC::lastCharacter("ok " + thumbsUp), thumbsUp);
    EXPECT_EQ(GC::firstCharacter(family + "!"), family);
    EXPECT_EQ(GC::lastCharacter("line\r\n"), "\r\n");
    EXPECT_EQ(GC::firstCharacter(""), "");
    EXPECT_EQ(GC::lastCharacter(""), "");
    // Four characters from 24 bytes: 3 for the accented e, 8 for the thumb, 11 for the family and
    // 2 for the line ending.
    EXPECT_EQ(GC::characterCount("e" + acute + thumbsUp + family + "\r\n"), 4u);
}

TEST(GraphemeClusters, SuffixesMatchWholeCharacters) {
    EXPECT_TRUE(GC::hasSuffix("exam-", "-"));
    EXPECT_TRUE(GC::hasSuffix(thumbsUp + "- ", "- "));
    EXPECT_TRUE(GC::hasSuffix("-", "-"));
    EXPECT_FALSE(GC::hasSuffix("exam-" + acute, "-"));
    // The hyphen is the tail of one character with the sign before it.
    EXPECT_FALSE(GC::hasSuffix("x" + arabicNumberSign + "-", "-"));
    EXPECT_FALSE(GC::hasSuffix("exam-\r\n", "-\n"));
    EXPECT_FALSE(GC::hasSuffix(" ", "  "));
    EXPECT_EQ(GC::droppingLast("ab" + thumbsUp + "-", 2), "ab");
    EXPECT_EQ(GC::droppingLast("a", 2), "");
}

TEST(GraphemeClusters, IllFormedBytesAreCharactersToo) {
    // C3 opens a two-byte sequence that 28, a plain parenthesis, cannot finish, and FF is never
    // valid in UTF-8. The count below is only a lower bound, so the grouping of the bad bytes
    // stays open.
    const std::string broken = "ab\xC3\x28\xFF-";
    EXPECT_TRUE(GC::hasSuffix(broken, "-"));
    EXPECT_GE(GC::characterCount(broken), 4u);
    // The literal is split because "a" is a hex digit and would otherwise extend the escape.
    EXPECT_EQ(GC::firstCharacter("\xFF" "a"), "\xFF");
}

const std::string doubleStruckC = "\xE2\x84\x82";       // U+2102, a capital with no lowercase form
const std::string boldCapitalA = "\xF0\x9D\x90\x80";     // U+1D400, likewise
const std::string boldSmallA = "\xF0\x9D\x90\x9A";       // U+1D41A, a small letter with no capital
const std::string titlecaseDz = "\xC7\x85";               // U+01C5

// Characters are judged by the Lowercase property alone: a capital that lowering leaves
// unchanged is still a capital.
TEST(CharacterCase, LowercaseCharacters) {
    for (const std::string& lower : {std::string("a"), std::string("\xC3\xA9"), "e" + acute, std::string("\xC3\x9F"),
                                     std::string("\xCA\xB0"), boldSmallA, boldSmallA + acute}) {
        EXPECT_TRUE(isLowercaseCharacter(lower)) << lower;
    }
    // Digits, marks and the empty string are unchanged by lowering too, so comparing a text with
    // its lowered form would wrongly accept them.
    for (const std::string& other : {std::string("A"), "E" + acute, std::string("1"), "1" + acute, acute,
                                     std::string("-"), thumbsUp, std::string("\xE4\xB8\xAD"), std::string(),
                                     doubleStruckC, doubleStruckC + acute, boldCapitalA, titlecaseDz}) {
        EXPECT_FALSE(isLowercaseCharacter(other)) << other;
    }
}

struct LineEndCase {
    const char* text;
    const char* cleaned;
};

TEST(LineEndReplacements, PairsActInTurnOnTheEnd) {
    const LineEndCase cases[] = {
        {"word", "word"},
        {"exam-", "exam$#CLEAN_AFTER$#"},
        {"exam- ", "exam"},
        {"exam-  ", "exam"},
        {"word  ", "word "},
        {"word   ", "word  "},
        {"word -", "word$#CLEAN_AFTER$#"},
        {"exam-\n", "exam\n"},
        {"a - b", "a - b"},
        {"-", "$#CLEAN_AFTER$#"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanedLineEnd(c.text), c.cleaned) << '"' << c.text << '"';
}

TEST(TextCleanUp, EachReplacementIsOneLeftToRightPass) {
    // The output is not scanned again: of three spaces the first two become one and the third is
    // copied, which leaves two.
    EXPECT_EQ(replacingOccurrences("a   b", "  ", " "), "a  b");
    EXPECT_EQ(replacingOccurrences("a    b", "  ", " "), "a  b");
    EXPECT_EQ(replacingOccurrences("aaa", "aa", "a"), "aa");
    EXPECT_EQ(replacingOccurrences("abc", "", "x"), "abc");
    EXPECT_EQ(cleanedUpText("exam$#CLEAN_AFTER$# ple"), "example");
    // The hyphen survives here although the next case drops one, so hyphens before line breaks
    // must be removed before leftover markers turn into hyphens.
    EXPECT_EQ(cleanedUpText("exam$#CLEAN_AFTER$#\nple"), "exam-\nple");
    EXPECT_EQ(cleanedUpText("a-\nb  c"), "a\nb c");
    // The halving runs first, so a marker followed by two spaces still joins the word.
    EXPECT_EQ(cleanedUpText("exam$#CLEAN_AFTER$#  ple"), "example");
    // The two markers share the middle $#. The first match uses it up, so the rest no longer forms
    // a marker and stays as text.
    EXPECT_EQ(cleanedUpText("$#CLEAN_AFTER$#CLEAN_AFTER$#"), "-CLEAN_AFTER$#");
}

}  // namespace
}  // namespace corvane::pipeline
