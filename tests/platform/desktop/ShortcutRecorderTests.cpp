/*
 * Sends key events to a ShortcutRecorder's button and checks what it records, refuses or ignores.
 * The Recorder fixture connects both signals to vectors, gives the recorder Ctrl+L and starts
 * recording, so a test body begins in the middle of a recording. Events are delivered
 * synchronously, which lets a test check the shortcut, refusal, button text and collected signals
 * straight after typing.
 */
#include "platform/desktop/ShortcutRecorder.h"
#include "platform/hotkeys/ShortcutText.h"
#include "tests/support/CaseName.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>

namespace platform::desktop {
namespace {

using hotkeys::Shortcut;

constexpr std::uint32_t kKeycodeOf2 = 11;

// A recorder as the Shortcuts pane makes it: the desktop's notation, Ctrl+S held by the
// speech toggle, and a US keyboard whose key 11 gives "2" (and "@" with Shift).
class Recorder : public ::testing::Test {
protected:
    Recorder() {
        // Connected before setShortcut(), so a change signalled by that call would be collected
        // too. The tests that count changes rely on setShortcut() staying silent.
        QObject::connect(&recorder_, &ShortcutRecorder::shortcutChanged,
                         [this](std::optional<Shortcut> shortcut) { changes_.push_back(shortcut); });
        QObject::connect(&recorder_, &ShortcutRecorder::recordingChanged,
                         [this](bool recording) { recording_.push_back(recording); });
        recorder_.setShortcut(Shortcut{XKB_KEY_l, Shortcut::control});
        // Puts the first true into recording_, which the test of the recording signal counts on.
        recorder_.startRecording();
    }

    // The user types a key: Qt's key, the modifiers, and the native values the xcb platform
    // gives (keycode and keysym).
    void type(int key, Qt::KeyboardModifiers modifiers, std::uint32_t keycode = 0, std::uint32_t keysym = 0) {
        // sendEvent() handles the event before it returns and does not take ownership, so the
        // event can live on the stack.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, keycode, keysym, 0);
        QCoreApplication::sendEvent(field(), &event);
    }

    QPushButton* field() { return recorder_.findChild<QPushButton*>(); }

    ShortcutRecorder recorder_{ShortcutRecorder::Services{
        [](const Shortcut& shortcut) { return QString::fromStdString(hotkeys::displayText(shortcut)); },
        [](const Shortcut& shortcut) -> std::optional<QString> {
            // The only combination in use. The name returned here ends up in the refusal text, as
            // the row for Ctrl+S shows.
            if (shortcut == Shortcut{XKB_KEY_s, Shortcut::control}) return QStringLiteral("Toggle Text to Speech");
            return std::nullopt;
        },
        [](std::uint32_t keycode) -> std::optional<std::uint32_t> {
            // Any other keycode, including the 0 that type() passes by default, has no answer
            // here, so those keys have to be settled from the keysym or from Qt's key.
            if (keycode == kKeycodeOf2) return XKB_KEY_2;
            return std::nullopt;
        }}};
    std::vector<std::optional<Shortcut>> changes_;
    std::vector<bool> recording_;
};

TEST_F(Recorder, RecordsTheKeyNotItsShiftedSymbolAndShowsTheDesktopsNotation) {
    // Qt's key and the keysym both say "@", but keycode 11 is looked up as "2", so Ctrl+Shift+2 is
    // recorded and Shift is not counted twice.
    type(Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, kKeycodeOf2, XKB_KEY_at);
    EXPECT_EQ(recorder_.shortcut(), (Shortcut{XKB_KEY_2, Shortcut::control | Shortcut::shift}));
    EXPECT_EQ(field()->text(), "Ctrl+Shift+2");
    EXPECT_FALSE(recorder_.isRecording());
    EXPECT_EQ(changes_.size(), 1U);
}

struct TypedCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t keysym;  // what the platform reports, 0 for nothing
    // None means that no change is signalled and the fixture's Ctrl+L stays.
    std::optional<Shortcut> recorded;
    const char* refusal;  // "" when none
    bool stillRecording;
};

// Recorder is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class Typed : public Recorder, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(Typed, IsRecordedRefusedOrIgnored) {
    const auto& row = GetParam();
    type(row.key, row.modifiers, 0, row.keysym);
    EXPECT_EQ(changes_.size(), row.recorded ? 1U : 0U);
    EXPECT_EQ(recorder_.shortcut(), row.recorded.value_or(Shortcut{XKB_KEY_l, Shortcut::control}));
    EXPECT_EQ(recorder_.refusal().toStdString(), row.refusal);
    EXPECT_EQ(recorder_.isRecording(), row.stillRecording);
}

// A refused or incomplete combination keeps the recorder recording, while Escape ends it with
// neither a change nor a refusal. Shift does not count as the needed modifier, yet it is kept
// beside a real one: Alt+Shift with the keysym of capital S becomes the key s with alt and shift.
// F5 needs no modifier, and its keysym of 0 leaves only Qt's key to go by.
INSTANTIATE_TEST_SUITE_P(
    Rows, Typed,
    ::testing::Values(
        TypedCase{"ALetterAloneIsRefused", Qt::Key_S, Qt::NoModifier, XKB_KEY_s, std::nullopt,
                  "S needs Ctrl, Alt, Shift or Meta with it.", true},
        TypedCase{"ShiftAloneIsNoModifier", Qt::Key_S, Qt::ShiftModifier, XKB_KEY_S, std::nullopt,
                  "Shift+S needs Ctrl, Alt, Shift or Meta with it.", true},
        TypedCase{"AFunctionKeyAloneIsRecorded", Qt::Key_F5, Qt::NoModifier, 0, Shortcut{XKB_KEY_F5, 0}, "", false},
        TypedCase{"ACapitalLetterIsItsKeyWithShift", Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, XKB_KEY_S,
                  Shortcut{XKB_KEY_s, Shortcut::alt | Shortcut::shift}, "", false},
        TypedCase{"WithoutNativeValuesQtsKeyIsUsed", Qt::Key_H, Qt::MetaModifier, 0,
                  Shortcut{XKB_KEY_h, Shortcut::super}, "", false},
        TypedCase{"ACombinationAlreadyUsedIsRefused", Qt::Key_S, Qt::ControlModifier, XKB_KEY_s, std::nullopt,
                  "Ctrl+S is already used by Toggle Text to Speech.", true},
        TypedCase{"AModifierKeyAloneWaitsForTheRest", Qt::Key_Control, Qt::ControlModifier, XKB_KEY_Control_L,
                  std::nullopt, "", true},
        TypedCase{"EscapeAloneCancels", Qt::Key_Escape, Qt::NoModifier, XKB_KEY_Escape, std::nullopt, "", false}),
    corvane::test::CaseName{});

struct StartKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;

    // gtest finds this by argument lookup and prints the name in messages instead of the raw bytes
    // of the struct.
    friend void PrintTo(const StartKey& start, std::ostream* os) { *os << start.name; }
};

class IdleFieldKey : public Recorder, public ::testing::WithParamInterface<StartKey> {};

// The keys that press a focused button start recording, as a click does.
TEST_P(IdleFieldKey, StartsRecording) {
    // The fixture has already started recording, so the field must first be made idle.
    recorder_.stopRecording();
    QKeyEvent press(QEvent::KeyPress, GetParam().key, GetParam().modifiers);
    QCoreApplication::sendEvent(field(), &press);
    // A Qt button pressed with Space clicks on the release, so both halves are sent. The release
    // must not end the recording either.
    QKeyEvent release(QEvent::KeyRelease, GetParam().key, GetParam().modifiers);
    QCoreApplication::sendEvent(field(), &release);
    EXPECT_TRUE(recorder_.isRecording());
    EXPECT_EQ(field()->text(), "Type Shortcut");
    // The key that starts the recording must not itself be taken as the shortcut.
    EXPECT_TRUE(changes_.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, IdleFieldKey,
                         ::testing::Values(StartKey{"Space", Qt::Key_Space, Qt::NoModifier},
                                           StartKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           StartKey{"Enter", Qt::Key_Enter, Qt::KeypadModifier}),
                         corvane::test::CaseName{});

TEST_F(Recorder, ARefusalGoesWhenTheNextCombinationIsRecorded) {
    type(Qt::Key_S, Qt::NoModifier, 0, XKB_KEY_s);
    // Without a refusal at this point, the check for an empty one below would prove nothing.
    ASSERT_FALSE(recorder_.refusal().isEmpty());
    // No new startRecording() is needed, because a refusal leaves the recorder recording.
    type(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, 0, XKB_KEY_s);
    EXPECT_TRUE(recorder_.refusal().isEmpty());
    EXPECT_EQ(field()->text(), "Ctrl+Alt+S");
}

TEST_F(Recorder, ClearingRemovesTheCombinationOnce) {
    recorder_.clear();
    // Nothing is left to remove, so this call must not signal: changes_ ends with a single empty
    // value, not two.
    recorder_.clear();
    EXPECT_EQ(recorder_.shortcut(), std::nullopt);
    EXPECT_EQ(field()->text(), "Record Shortcut");
    EXPECT_EQ(changes_, (std::vector<std::optional<Shortcut>>{std::nullopt}));
}

TEST_F(Recorder, SaysWhenItRecordsSoTheGlobalShortcutsCanStepAside) {
    recorder_.stopRecording();
    recorder_.startRecording();
    type(Qt::Key_F2, Qt::NoModifier);
    // In order: the fixture's start, the stop, the second start, and the end that recording F2
    // brings by itself.
    EXPECT_EQ(recording_, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace platform::desktop
