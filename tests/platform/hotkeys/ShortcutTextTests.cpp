/*
 * Checks the two spellings of a shortcut, one for the store and one for the user, and which stored
 * texts are refused. Each row of the table gives a shortcut with both spellings.
 */
#include "platform/hotkeys/ShortcutText.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace platform::hotkeys {
namespace {

struct TextCase {
    const char* name;
    Shortcut shortcut;
    const char* stored;
    const char* shown;
};

class Texts : public ::testing::TestWithParam<TextCase> {};

TEST_P(Texts, AreWrittenShownAndReadBack) {
    const auto& row = GetParam();
    EXPECT_EQ(storageText(row.shortcut), row.stored);
    EXPECT_EQ(displayText(row.shortcut), row.shown);
    // Only the stored spelling must read back to the same shortcut; the shown one may be
    // ambiguous, as "Ctrl++" is.
    EXPECT_EQ(parseStorageText(row.stored), row.shortcut);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Texts,
    ::testing::Values(
        TextCase{"CaptureDefault", {XKB_KEY_2, Shortcut::control | Shortcut::shift}, "Ctrl+Shift+2", "Ctrl+Shift+2"},
        TextCase{"LetterShownAsOnTheKeycap", {XKB_KEY_s, Shortcut::control}, "Ctrl+s", "Ctrl+S"},
        TextCase{"ModifiersInOneOrderWhateverTheBits",
                 {XKB_KEY_h, Shortcut::super | Shortcut::shift | Shortcut::alt | Shortcut::control},
                 "Ctrl+Alt+Shift+Super+h", "Ctrl+Alt+Shift+Meta+H"},
        TextCase{"FunctionKeyAlone", {XKB_KEY_F5, 0}, "F5", "F5"},
        TextCase{"PunctuationByName", {XKB_KEY_plus, Shortcut::control}, "Ctrl+plus", "Ctrl++"},
        TextCase{"KeyWithoutCharacterInTheToolkitsWord", {XKB_KEY_Page_Up, Shortcut::alt}, "Alt+Prior", "Alt+PgUp"},
        TextCase{"SpaceIsAWord", {XKB_KEY_space, Shortcut::alt}, "Alt+space", "Alt+Space"}),
    corvane::test::CaseName{});

TEST(ShortcutText, TextsThatAreNoCombinationReadAsNone) {
    // Empty parts, unknown or repeated modifiers and unknown keys each spoil the whole text. Case
    // counts too: "ctrl" is not "Ctrl".
    for (const char* text : {"", "Ctrl+", "+s", "Ctrl++s", "Hyper+s", "Ctrl+Ctrl+s", "Ctrl+NoSuchKey", "ctrl+s"}) {
        EXPECT_EQ(parseStorageText(text), std::nullopt) << text;
    }
}

TEST(ShortcutText, OnlyFunctionKeysAreFunctionKeys) {
    EXPECT_TRUE((Shortcut{XKB_KEY_F1, 0}.isFunctionKey()));
    // F1 and F35 are both inside the range; a key such as Escape is not, though it also types no
    // character.
    EXPECT_TRUE((Shortcut{XKB_KEY_F35, 0}.isFunctionKey()));
    EXPECT_FALSE((Shortcut{XKB_KEY_2, 0}.isFunctionKey()));
    EXPECT_FALSE((Shortcut{XKB_KEY_Escape, 0}.isFunctionKey()));
}

}  // namespace
}  // namespace platform::hotkeys
