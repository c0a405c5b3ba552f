/*
 * Checks the reader and the writer of the settings file, which keep to the form QSettings uses.
 * parseSettingsFile() turns bytes into entries and a list of problems, each with a line number and
 * a reason; serializeSettingsFile() turns entries back into bytes. Tables of single lines fix how
 * values read and which lines are refused, and whole files fix the rules for keys and groups. The
 * last tests send entries through both functions and want them back unchanged.
 */
#include "platform/desktop/SettingsFileFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace platform::desktop {
namespace {

struct ValueCase {
    const char* name;
    std::string line;  // as QSettings wrote it, or as a person might
    std::string value;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueLines : public ::testing::TestWithParam<ValueCase> {};

// The lines are what QSettings 6 wrote for these strings (or, where named so, what a
// person editing the file might write), between two plain keys.
TEST_P(ValueLines, ReadAsTheirText) {
    const auto& c = GetParam();
    // The plain keys on both sides show that the line neither spoils the one before it nor
    // swallows the one after it.
    const auto contents = parseSettingsFile("[General]\nbefore=1\n" + c.line + "\nafter=2\n");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(contents.isWhole()) << contents.problems.front().reason;
    EXPECT_EQ(contents.entries, (SettingsEntries{{"before", "1"}, {"key", c.value}, {"after", "2"}}));
}

// Plain spaces at the end are dropped, but those before an escape stay. A semicolon outside quotes
// starts a comment, a # does not. A hex escape runs on over the hex digits that follow, so 1f
// after \x1 has to stand in the file as \x31\x66. An @ form of an unknown kind, or one that is
// never closed, is plain text, while a closed @Variant(...) is among the refused lines below.
INSTANTIATE_TEST_SUITE_P(
    Settings, ValueLines,
    ::testing::Values(ValueCase{"Empty", "key=", ""}, ValueCase{"True", "key=true", "true"},
                      ValueCase{"Int64Minimum", "key=-9223372036854775808", "-9223372036854775808"},
                      ValueCase{"EscapedLineBreaks", "key=two\\nlines\\r\\nand a tab\\t", "two\nlines\r\nand a tab\t"},
                      ValueCase{"QuotedCommas", "key=\"comma, separated,words,\"", "comma, separated,words,"},
                      ValueCase{"QuotedOuterSpaces", "key=\"  leading and trailing  \"", "  leading and trailing  "},
                      ValueCase{"EscapedQuotes", "key=\\\"quoted\\\" and 'single'", "\"quoted\" and 'single'"},
                      ValueCase{"QuotedSemicolonHashEquals", "key=\"semi;colon # hash = equals\"",
                                "semi;colon # hash = equals"},
                      ValueCase{"EscapedBackslash", "key=back\\\\slash", "back\\slash"},
                      ValueCase{"DoubledAt", "key=@@Variant(not really)", "@Variant(not really)"},
                      ValueCase{"RawUtf8", "key=caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x91\x8D",
                                "caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x91\x8D"},
                      ValueCase{"BracketsAndHash", "key=[General] #x", "[General] #x"},
                      ValueCase{"HexEscapesWithDigitAfter", "key=abc\\x1\\x31\\x66", std::string("abc\x01") + "1f"},
                      ValueCase{"RawDelete",
                                "key=a\\x1\\x62\x7f"
                                "c",
                                "a\x01"
                                "b\x7f"
                                "c"},
                      ValueCase{"StringWithNul", "key=@String(a\\0\\x31\\x62)",
                                std::string("a\0"
                                            "1b",
                                            4)},
                      ValueCase{"ByteArray", "key=@ByteArray(\\x1\\xff\\x41)", "\x01\xff\x41"},
                      ValueCase{"OctalEscape", "key=\\101\\0", std::string("A\0", 2)},
                      ValueCase{"OtherNamedEscapes", "key=\\a\\b\\f\\v\\?\\'", "\a\b\f\v?'"},
                      ValueCase{"AtFormOfNoKnownKind", "key=@Foo(bar)", "@Foo(bar)"},
                      ValueCase{"VariantNeverClosed", "key=@Variant(abc", "@Variant(abc"},
                      ValueCase{"HandWrittenList", "key=alpha, beta", "alpha, beta"},
                      ValueCase{"HandWrittenSpacesAndComment", "  key  =   value   ; a comment", "value"},
                      ValueCase{"HandWrittenQuotedParts", "key=\"a\" b \"c\"", "ab c"},
                      ValueCase{"SpacesBeforeAnEscapeStay", "key=a  \\t  ", "a  \t"},
                      ValueCase{"CarriageReturnLineEnd", "key=x\r", "x"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SettingsFileFormat, ReadsKeysAndGroupsAsQSettingsNamesThem) {
    // The three bytes at the start are a UTF-8 byte order mark, which must not become part of the
    // key top. Keys before the first header and keys under [general] get no prefix, while
    // [%General] is a group whose name really is General.
    const std::string file =
        "\xEF\xBB\xBF"
        "top=0\n"
        "; a comment\n"
        "# another\n"
        "\n"
        "[general]\n"
        "%23hash=1\n"
        "key%20with%20space=2\n"
        "k%E9y=3\n"
        "k%U4E2D=4\n"
        "k%UD83D%UDC4D=5\n"
        "k\xC3\xA9y2=6\n"
        "100%=7\n"
        "\n"
        "[%General]\n"
        "x=8\n"
        "[grp]\n"
        "sub\\key=9\n"
        "[a%20b\\c]\n"
        "d=10\n";
    const auto contents = parseSettingsFile(file);
    EXPECT_TRUE(contents.isWhole());
    // %E9 names a code point and not a byte, so it becomes C3 A9 in UTF-8, and the surrogate pair
    // %UD83D%UDC4D becomes the one code point U+1F44D. A % without hex digits after it stays, as
    // in 100%. A backslash in a key or group name reads as a slash: sub\key under [grp] is
    // grp/sub/key.
    EXPECT_EQ(contents.entries, (SettingsEntries{{"top", "0"},
                                                 {"#hash", "1"},
                                                 {"key with space", "2"},
                                                 {"k\xC3\xA9y", "3"},
                                                 {"k\xE4\xB8\xAD", "4"},
                                                 {"k\xF0\x9F\x91\x8D", "5"},
                                                 {"k\xC3\xA9y2", "6"},
                                                 {"100%", "7"},
                                                 {"General/x", "8"},
                                                 {"grp/sub/key", "9"},
                                                 {"a b/c/d", "10"}}));
}

struct BadLineCase {
    const char* name;
    std::string line;
};

void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.name; }

class LinesThatDoNotRead : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(LinesThatDoNotRead, AreNotedAndTheOthersStillRead) {
    const auto contents = parseSettingsFile("first=1\n" + GetParam().line + "\nlast=3\n");
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_EQ(contents.problems[0].line, 2u);
    EXPECT_FALSE(contents.problems[0].reason.empty());
    EXPECT_FALSE(contents.isWhole());
    EXPECT_EQ(contents.entries.at("first"), "1");
    EXPECT_EQ(contents.entries.at("last"), "3");
    // A value that could be read in part must not be kept either.
    EXPECT_FALSE(contents.entries.contains("key"));
}

// Typed values such as @Variant(...) are refused rather than passed on as text. A backslash or an
// open quote at the end must not join the next line to this one. \x110000 is one past the last
// code point, 10FFFF, and \x000000041 is refused for its length although its value, 41, would fit.
INSTANTIATE_TEST_SUITE_P(
    Settings, LinesThatDoNotRead,
    ::testing::Values(BadLineCase{"Variant", "key=@Variant(\\0\\0\\0\\t\\0\\0\\0\\0\\x1)"},
                      BadLineCase{"DateTime", "key=@DateTime(\\0\\0)"}, BadLineCase{"Rect", "key=@Rect(0 0 1 1)"},
                      BadLineCase{"Invalid", "key=@Invalid()"},
                      BadLineCase{"WideByteArray", "key=@ByteArray(\xE4\xB8\xAD)"},
                      BadLineCase{"NotUtf8", "key=\xFF\xFE garbage"}, BadLineCase{"Nul", std::string("key=a\0b", 7)},
                      BadLineCase{"ControlCharacter",
                                  "key=a\x01"
                                  "b"},
                      BadLineCase{"LoneCarriageReturn", "key=a\rb"}, BadLineCase{"NoEquals", "just words"},
                      BadLineCase{"EmptyKey", "=value"}, BadLineCase{"KeyWithQuote", "k\"ey=1"},
                      BadLineCase{"KeyWithSemicolon", "k;ey=1"}, BadLineCase{"UnknownEscape", "key=C:\\Users"},
                      BadLineCase{"LineContinuation", "key=abc\\"}, BadLineCase{"UnclosedQuote", "key=\"abc"},
                      BadLineCase{"HexEscapeWithoutDigits", "key=\\xg"}, BadLineCase{"EscapedSurrogate", "key=\\xd800"},
                      BadLineCase{"EscapeBeyondUnicode", "key=\\x110000"},
                      BadLineCase{"LongEscape", "key=\\x000000041"}, BadLineCase{"LoneSurrogateInKey", "k%UD800=1"},
                      BadLineCase{"KeyStartingWithSlash", "\\key=1"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SettingsFileFormat, LinesUnderAGroupNameThatDoesNotReadAreNotPutElsewhere) {
    const auto contents = parseSettingsFile("a=1\n[broken\nb=2\nc=3\n[General]\nd=4\n[]\ne=5\n");
    EXPECT_EQ(contents.entries, (SettingsEntries{{"a", "1"}, {"d", "4"}}));
    std::vector<std::size_t> lines;
    for (const auto& problem : contents.problems) lines.push_back(problem.line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{2, 3, 4, 7, 8}));
}

TEST(SettingsFileFormat, ARepeatedKeyIsAProblemAndTheLastValueWins) {
    const auto contents = parseSettingsFile("a=1\nb=2\na=3\n");
    EXPECT_EQ(contents.entries, (SettingsEntries{{"a", "3"}, {"b", "2"}}));
    EXPECT_EQ(contents.problems.size(), 1u);
    EXPECT_EQ(contents.problems.at(0).line, 3u);
}

TEST(SettingsFileFormat, AUtf16FileIsOneProblemAndNoEntries) {
    // FF FE is the byte order mark of little-endian UTF-16. The length is given because the text
    // holds zero bytes, and the digit 1 is written \x31 because \01 would be a single octal
    // escape.
    const std::string utf16("\xFF\xFE[\0G\0]\0\n\0k\0=\0\x31\0\n\0", 18);
    const auto contents = parseSettingsFile(utf16);
    EXPECT_TRUE(contents.entries.empty());
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_EQ(contents.problems[0].line, 1u);
}

TEST(SettingsFileFormat, WritesTheFormQSettingsWrites) {
    const SettingsEntries entries{{"clipboardKey", "a, b"}, {"ttsSpeedRate", "180"}, {"LineSettings", "false"},
                                  {"at", "@x"},           {"key with space", " x"}, {"grp/sub/key", "2"},
                                  {"General/x", "3"}};
    // Keys without a group come first, in byte order, which puts LineSettings before at. The group
    // that is really named General is written %General to stay apart from them. The first slash
    // splits off the group and later ones become backslashes, so grp/sub/key is sub\key under
    // [grp].
    EXPECT_EQ(serializeSettingsFile(entries),
              "[General]\n"
              "LineSettings=false\n"
              "at=@@x\n"
              "clipboardKey=\"a, b\"\n"
              "key%20with%20space=\" x\"\n"
              "ttsSpeedRate=180\n"
              "\n"
              "[%General]\n"
              "x=3\n"
              "\n"
              "[grp]\n"
              "sub\\key=2\n");
}

// Every value and key below must come back byte for byte.
TEST(SettingsFileFormat, WhatItWritesReadsBackExactly) {
    // Some literals are split because an escape would take in the characters after it: \0 would
    // absorb the 1 of 1f, and \x7f the 0. The lengths count the zero bytes: n, u, l, 0, 1, f, 0
    // makes 7.
    const std::vector<std::string> values{
        "",
        " ",
        "\t",
        "plain",
        "two\nlines\r\nand\ttab\n",
        "=;#,\"'\\",
        "=leading equals",
        ";leading semicolon",
        "#leading hash",
        "  both ends  ",
        "trailing tab\t",
        "@",
        "@@",
        "@Variant(x)",
        "@String(x)",
        "@ByteArray(x)",
        "@Invalid()",
        std::string("nul\0" "1f\0", 7),
        std::string("\x01" "abc\x7f" "0", 6),
        "caf\xC3\xA9 \xF0\x9F\x91\x8D \xE2\x80\xA8",
        "\xFF\xFE not UTF-8 \xC3",
        "\x80" "0" "1",
        "[General]",
        "\\x41 \\0 \\n",
    };
    SettingsEntries entries;
    for (std::size_t i = 0; i < values.size(); ++i) entries["value" + std::to_string(i)] = values[i];
    // Spaces, commas, semicolons, equals signs, brackets and % mean something in the file, so the
    // writer has to escape them in keys.
    entries["key with spaces, commas; and = signs"] = "1";
    entries["k\xC3\xA9y \xE4\xB8\xAD \xF0\x9F\x91\x8D %41"] = "2";
    entries["[General]"] = "3";
    entries["#hash"] = "4";
    entries["group/key"] = "5";
    entries["group/deeper/key"] = "6";
    // A plain [general] header reads as no group at all, so the writer must mark this group name
    // or the key would come back as x.
    entries["general/x"] = "7";
    entries["a//b"] = "8";
    entries["a/b/"] = "9";
    entries[std::string("nul\0key", 7)] = "10";
    const std::string file = serializeSettingsFile(entries);
    const auto contents = parseSettingsFile(file);
    EXPECT_TRUE(contents.isWhole()) << contents.problems.front().line << ": " << contents.problems.front().reason;
    EXPECT_EQ(contents.entries, entries);
    // Writing what was read must give the same bytes, so a file does not change by being loaded
    // and saved.
    EXPECT_EQ(serializeSettingsFile(contents.entries), file);
}

TEST(SettingsFileFormat, KeysItCannotHoldAreLeftOut) {
    // The slash cases fit a split at the first slash with text needed on both sides: a/ leaves no
    // name after it, while a// leaves a slash and is accepted below. \xFF is not UTF-8, which a
    // key must be although a value need not.
    for (const std::string key : {"", "/a", "a/", "\xFF"}) {
        EXPECT_FALSE(isStorableSettingsKey(key)) << key;
        // A key that cannot be stored is dropped without harm to the entry beside it.
        EXPECT_EQ(serializeSettingsFile({{key, "x"}, {"ok", "1"}}), "[General]\nok=1\n") << key;
    }
    for (const std::string key : {"a", "a/b", "a//", "a/b/"}) EXPECT_TRUE(isStorableSettingsKey(key)) << key;
}

// The fuzz target checks the same on any input; this keeps a fixed sample in every run.
TEST(SettingsFileFormat, DamagedVariantsOfAFileParseAndRoundTrip) {
    const std::string seed =
        "[General]\nclipboardKey=\"a, b;\\n\\\"c\\\"\"\nk%UD83D%UDC4D=@@x\nv=@ByteArray(\\xff)\n[g]\nx\\y=1 ; c\n";
    // The fixed seed repeats the same edits in each run with the same standard library, so the
    // round number in a failure is enough to find its input again.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seed;
        // Makes 1 to 4 edits: round 0 gets 1, round 3 gets 4 and round 4 gets 1 again.
        for (int edits = 1 + round % 4; edits > 0; --edits) {
            // May equal the size, which is a place to insert but not to erase; in that case even
            // an erasing round inserts.
            const std::size_t at = static_cast<std::size_t>(random()) % (bytes.size() + 1);
            const char c = static_cast<char>(byte(random));
            if (round % 3 == 0 && at < bytes.size()) {
                bytes.erase(at, 1);
            } else {
                bytes.insert(at, 1, c);
            }
        }
        // The damage may leave problems in first, and they are not checked. The entries that did
        // read must survive writing and reading, so the reader may not give a key that the writer
        // would leave out.
        const auto first = parseSettingsFile(bytes);
        const auto again = parseSettingsFile(serializeSettingsFile(first.entries));
        ASSERT_TRUE(again.isWhole()) << round;
        ASSERT_EQ(again.entries, first.entries) << round;
    }
}

}  // namespace
}  // namespace platform::desktop
