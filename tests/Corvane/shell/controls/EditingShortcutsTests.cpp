/*
 * Drives Ctrl+A, C, X, V and Z and Ctrl+Shift+Z against text editors by two routes and checks the
 * text, the selection and the clipboard that result. The first route sends a whole key stroke
 * through QApplication, so application-wide filters and the editor's own handling both take part.
 * The second calls the filter's eventFilter directly, so an edit seen there is the filter's own
 * work. The system clipboard is shared by all of these tests, so those that check it put known
 * text there first.
 */
#include "Corvane/shell/controls/EditableNSTextField.h"
#include "Corvane/shell/controls/StandardEditingShortcuts.h"
#include "tests/support/CaseName.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace corvane::shell {
namespace {

const QString kText = QStringLiteral("hello world");
const QString kOnClipboard = QStringLiteral("there");

// Ctrl turns a letter into its control character, as the X keyboard does.
QString typed(int key, Qt::KeyboardModifiers modifiers) {
    // Works for the letters A to Z only, whose Qt key codes run in sequence: Key_C is two past
    // Key_A, so Ctrl+C gives character 3. Ctrl decides alone, so Ctrl+Shift+Z and Ctrl+Z both
    // carry character 26.
    if (modifiers & Qt::ControlModifier) return QString(QChar(key - Qt::Key_A + 1));
    return QString(QChar(key)).toLower();
}

// Sends the shortcut override and the key press a real key stroke brings; true when the
// editor claimed the override, so no window shortcut could take the key.
bool strike(QObject& editor, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, typed(key, modifiers));
    // Qt events start out accepted. Clearing the flag first means that an accepted override
    // afterwards can only come from whoever handled it.
    override.ignore();
    QApplication::sendEvent(&editor, &override);
    // The press goes out whether or not the override was claimed, so an unclaimed key still gets
    // its chance to change the editor, and a test can see that it did not.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, typed(key, modifiers));
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, typed(key, modifiers));
    QApplication::sendEvent(&editor, &release);
    return override.isAccepted();
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

struct FieldCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;          // the field's text afterwards
    QString selected;      // its selection afterwards
    QString clipboard;     // the clipboard afterwards
    bool claimed;          // whether the key was kept from window shortcuts
};

// Each case starts from "hello world" with "world" selected, after "!" was typed and taken
// back (so there is something to redo), and "there" on the clipboard.
class EditableNSTextFieldKeys : public ::testing::TestWithParam<FieldCase> {};

// The order of the setup matters. setText clears the undo history, so it comes first; insert and
// undo then leave exactly one step to redo. The selection is made last because those edits would
// move it: "hello " is 6 characters long, so 5 characters from position 6 are "world".
TEST_P(EditableNSTextFieldKeys, DoTheirEditOrGoToTheLineEdit) {
    const auto& row = GetParam();
    EditableNSTextField field;
    field.setText(kText);
    field.end(false);
    field.insert(QStringLiteral("!"));
    field.undo();
    field.setSelection(6, 5);
    QApplication::clipboard()->setText(kOnClipboard);

    EXPECT_EQ(strike(field, row.key, row.modifiers), row.claimed);
    EXPECT_EQ(field.text(), row.text);
    EXPECT_EQ(field.selectedText(), row.selected);
    EXPECT_EQ(QApplication::clipboard()->text(), row.clipboard);
}

// Pasting replaces the selected "world" with "there", which gives "hello there" and leaves the
// clipboard as it was. Redoing brings the "!" back and drops the selection. The last two rows show
// that the modifiers must match exactly: Alt or Shift added to Ctrl+C copies nothing and leaves
// the key to window shortcuts.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditableNSTextFieldKeys,
    ::testing::Values(
        FieldCase{"CtrlCCopiesTheSelection", Qt::Key_C, kCtrl, kText, "world", "world", true},
        FieldCase{"CtrlXCutsIt", Qt::Key_X, kCtrl, "hello ", "", "world", true},
        FieldCase{"CtrlVPastesOverIt", Qt::Key_V, kCtrl, "hello there", "", kOnClipboard, true},
        FieldCase{"CtrlASelectsAll", Qt::Key_A, kCtrl, kText, kText, kOnClipboard, true},
        FieldCase{"CtrlShiftZRedoes", Qt::Key_Z, kCtrlShift, "hello world!", "", kOnClipboard, true},
        FieldCase{"CtrlAltCIsNotAnEditingKey", Qt::Key_C, kCtrlAlt, kText, "world", kOnClipboard, false},
        FieldCase{"CtrlShiftCIsNotAnEditingKey", Qt::Key_C, kCtrlShift, kText, "world", kOnClipboard, false}),
    test::CaseName{});

// setText leaves no undo step behind, so the one step to take back is the "!" and the field
// returns to "hello world", not to empty.
TEST(EditableNSTextFieldUndo, CtrlZTakesBackTheLastEdit) {
    EditableNSTextField field;
    field.setText(kText);
    field.end(false);
    field.insert(QStringLiteral("!"));
    EXPECT_TRUE(strike(field, Qt::Key_Z, kCtrl));
    EXPECT_EQ(field.text(), kText);
}

// The application-wide filter, asked directly: what it does, it does without the editor's
// own key handling.
class StandardEditingShortcutsFilter : public ::testing::Test {
protected:
    void SetUp() override { QApplication::clipboard()->setText(kOnClipboard); }

    // The filter's answers to the override and to the key press of one key stroke.
    std::pair<bool, bool> filtered(QObject& editor, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, typed(key, modifiers));
        override.ignore();
        // Both halves are needed: returning true keeps the event from the editor, while accepting
        // it is what tells Qt that the key is not to be used as a shortcut.
        const bool claimed = filter_.eventFilter(&editor, &override) && override.isAccepted();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, typed(key, modifiers));
        // The press is never delivered to the editor here, whatever the filter answers.
        return {claimed, filter_.eventFilter(&editor, &press)};
    }

    StandardEditingShortcuts filter_;
};

TEST_F(StandardEditingShortcutsFilter, GivesEveryKindOfTextEditorTheKeys) {
    const std::pair handled{true, true};
    QLineEdit line;
    QTextEdit rich;
    QPlainTextEdit plain;
    // The three classes share no text accessor, but each has a Qt property for its text, so one
    // loop can set and read them all by property name.
    const std::initializer_list<std::pair<QWidget*, const char*>> editors{
        {&line, "text"}, {&rich, "plainText"}, {&plain, "plainText"}};
    for (const auto& entry : editors) {
        QWidget* const editor = entry.first;
        const char* const textProperty = entry.second;
        SCOPED_TRACE(editor->metaObject()->className());
        const auto text = [editor, textProperty] { return editor->property(textProperty).toString(); };
        editor->setProperty(textProperty, kText);

        // Each step builds on the one before: the selection made here is what gets copied and then
        // cut, undo restores the cut text, and redo empties the editor again so that the paste
        // lands in an empty one.
        EXPECT_EQ(filtered(*editor, Qt::Key_A, kCtrl), handled);
        EXPECT_EQ(filtered(*editor, Qt::Key_C, kCtrl), handled);
        EXPECT_EQ(QApplication::clipboard()->text(), kText);
        EXPECT_EQ(filtered(*editor, Qt::Key_X, kCtrl), handled);
        EXPECT_EQ(text(), "");
        EXPECT_EQ(filtered(*editor, Qt::Key_Z, kCtrl), handled);
        EXPECT_EQ(text(), kText);
        EXPECT_EQ(filtered(*editor, Qt::Key_Z, kCtrlShift), handled);
        EXPECT_EQ(text(), "");
        // The cut left "hello world" on the clipboard. Without this line the paste would bring
        // that back instead of "there".
        QApplication::clipboard()->setText(kOnClipboard);
        EXPECT_EQ(filtered(*editor, Qt::Key_V, kCtrl), handled);
        EXPECT_EQ(text(), kOnClipboard);
        // Keys outside the editing set must pass on both events, so that window shortcuts such as
        // one on Ctrl+Q still work.
        EXPECT_EQ(filtered(*editor, Qt::Key_C, kCtrlAlt), (std::pair{false, false}));
        EXPECT_EQ(filtered(*editor, Qt::Key_Q, kCtrl), (std::pair{false, false}));
    }
}

TEST_F(StandardEditingShortcutsFilter, LeavesWidgetsThatAreNotTextAlone) {
    QPushButton button;
    EXPECT_EQ(filtered(button, Qt::Key_C, kCtrl), (std::pair{false, false}));
}

TEST_F(StandardEditingShortcutsFilter, InstalledOnTheApplicationReachesAnEditorsKeys) {
    StandardEditingShortcuts::install(*QApplication::instance());
    auto* installed = QApplication::instance()->findChild<StandardEditingShortcuts*>();
    ASSERT_NE(installed, nullptr);
    // The installed filter is a child of the application and would outlive this test. Owning it
    // here deletes it when the test ends, even after a failed check, which also takes it out of
    // the application's filters.
    const std::unique_ptr<StandardEditingShortcuts> removedAtTheEnd(installed);
    QPlainTextEdit editor;
    editor.setPlainText(kText);
    editor.selectAll();
    // strike goes through QApplication::sendEvent, which is what runs filters installed on the
    // application.
    EXPECT_TRUE(strike(editor, Qt::Key_X, kCtrl));
    EXPECT_EQ(editor.toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), kText);
}

}  // namespace
}  // namespace corvane::shell
