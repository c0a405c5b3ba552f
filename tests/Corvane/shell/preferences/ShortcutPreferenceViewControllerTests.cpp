/*
 * Drives the shortcuts pane through its recorders and checks what follows in the hotkey centre,
 * the text store and the keys held on the desktop, which a test can have refused. ShortcutsPane
 * finds a recorder by the object name of its grid cell; the tests then record, clear or abandon a
 * recording on it. Setup the pane must see on opening, such as refused keys or stored shortcuts,
 * goes before makePane. Table-driven suites cover the cells, the clashes, the failed grabs and the
 * ways a recording can end.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "Corvane/shell/preferences/ShortcutPreferenceViewController.h"
#include "tests/support/CaseName.h"
#include "tests/support/ShortcutEditingFixture.h"

namespace corvane::shell {
namespace {

namespace Names = pipeline::ShortcutNames;
using platform::hotkeys::GrabError;
using platform::hotkeys::Shortcut;
using platform::hotkeys::ShortcutName;

constexpr Shortcut kCtrlAltK{XKB_KEY_k, Shortcut::control | Shortcut::alt};
constexpr Shortcut kCtrlAltT{XKB_KEY_t, Shortcut::control | Shortcut::alt};
constexpr Shortcut kCtrlShift2{XKB_KEY_2, Shortcut::control | Shortcut::shift};  // capture text's default
constexpr Shortcut kCtrlL{XKB_KEY_l, Shortcut::control};                         // keep line breaks' default

class ShortcutsPane : public test::ShortcutEditingTest {
protected:
    // The recorder in the grid cell `cell`, failing the test when there is not exactly one.
    Recorder& recorderIn(const char* cell) {
        auto* widget = pane_->findChild<QWidget*>(QString::fromLatin1(cell));
        // Throws instead of using an ASSERT macro, since those return without a value and do not
        // compile in a function that returns a reference. GoogleTest reports the exception as a
        // failure.
        if (widget == nullptr) throw std::runtime_error(std::string("no cell ") + cell);
        const auto recorders = widget->findChildren<Recorder*>();
        if (recorders.size() != 1) throw std::runtime_error(std::string("not one recorder in ") + cell);
        return *recorders.front();
    }

    // The pane works on the fixture's hotkeys_, so a change made in a recorder can be read back
    // there.
    void makePane(Recorder::Services recorderServices = services()) {
        pane_ = std::make_unique<ShortcutPreferenceViewController>(hotkeys_, std::move(recorderServices));
    }

    // Declared in the derived fixture, so the pane is destroyed before the base fixture's members.
    std::unique_ptr<ShortcutPreferenceViewController> pane_;
};

struct CellCase {
    const char* name;
    ShortcutName shortcut;
    const char* label;
    const char* cell;

    friend void PrintTo(const CellCase& row, std::ostream* os) { *os << row.name; }
};

class EachRecorder : public ShortcutsPane, public ::testing::WithParamInterface<CellCase> {};

// Every name gets a combination of its own first, so a recorder bound to the wrong name, or
// put in the wrong cell, shows another's.
TEST_P(EachRecorder, SitsInItsCellShowsItsShortcutAndStoresARecordingForItsNameOnly) {
    const auto& row = GetParam();
    // The keys count up from F1, so the first name gets Ctrl+F1, the second Ctrl+F2, and no two
    // are alike. They are set before makePane, so the recorder has to pick up its shortcut when
    // the pane is built.
    std::uint32_t key = XKB_KEY_F1;
    for (const auto& shortcut : kLabelledShortcuts)
        hotkeys_.setShortcut(shortcut.name, Shortcut{key++, Shortcut::control});
    makePane();
    auto& recorder = recorderIn(row.cell);
    EXPECT_EQ(recorder.accessibleName().toStdString(), row.label);
    EXPECT_EQ(recorder.shortcut(), hotkeys_.shortcut(row.shortcut));

    // A copy of the whole store from before the recording. The one entry that should change is
    // then patched in by hand, so comparing the full maps also catches a write under a wrong name.
    auto before = store_->texts;
    test::recordShortcut(recorder, kCtrlAltK);
    EXPECT_EQ(stored(row.shortcut), "Ctrl+Alt+k");
    before[platform::hotkeys::HotkeyCenter::storageKey(row.shortcut)] = "Ctrl+Alt+k";
    EXPECT_EQ(store_->texts, before) << "no other name changed";
}

// Two rows share the label Toggle Additive Clipboard Shortcut, so only the cell and the shortcut
// name tell them apart. The cell strings must equal the pane's object names letter for letter,
// because findChild compares them exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, EachRecorder,
    ::testing::Values(
        CellCase{"CaptureText", Names::keyboardShortcut, "Capture Text Shortcut", "captureTextShortcutField"},
        CellCase{"StopSpeaking", Names::stopSpeakingShortcut, "Stop Speaking Shortcut", "stopSpeakingShortcutField"},
        CellCase{"KeepLineBreaks", Names::keepLineBrakesShortcut, "Keep Line Breaks Shortcut",
                 "keepLineBreakShortcutField"},
        CellCase{"CaptureModeAdditiveClipboard", Names::keepHistoryShortcut, "Toggle Additive Clipboard Shortcut",
                 "additativeClipboardShortcutField"},
        CellCase{"TextToSpeech", Names::textToSpeechShortcut, "Toggle Text to Speech Shortcut",
                 "textToSpeechShortcutField"},
        CellCase{"Barcode", Names::barcodeShortcut, "Read QR/Barcode Shortcut", "barcodeShortcutField"},
        CellCase{"CapturePreviousArea", Names::capturePreviousAreaTextSnortcut, "Capture Last Selection Shortcut",
                 "capturePreviousTextAreaShortcutField"},
        CellCase{"CaptureWithoutLineBreaks", Names::captureTextWithoutLineBreaksShortcut,
                 "Capture Without Line Breaks Shortcut", "captureTextWithoutLineBreaksShortcutField"},
        CellCase{"CaptureWithLineBreaks", Names::captureTextWithLineBreaksShortcut, "Capture With Line Breaks Shortcut",
                 "captureTextWithLineBreaksShortcutField"},
        CellCase{"GlobalAdditiveClipboard", Names::toggleAdditiveClipboardShortcut,
                 "Toggle Additive Clipboard Shortcut", "toggleAdditiveClipboardShortcutField"},
        CellCase{"ClearAdditiveClipboard", Names::clearAdditiveClipboardHistory, "Clear Additive Clipboard Shortcut",
                 "clearAdditiveClipboardHistoryShortcutField"},
        CellCase{"CaptureWithTextToSpeech", Names::captureWithTextToSpeechShortcut,
                 "Capture With Text to Speech Shortcut", "captureWithTextToSpeechShortcutField"}),
    test::CaseName{});

TEST_F(ShortcutsPane, HasTwelveRecordersAndTitlesTheGlobalSectionForScreenReaders) {
    makePane();
    // Matches the twelve rows of the table above. A recorder added to the pane without a row fails
    // here, as a reminder to add one.
    EXPECT_EQ(pane_->findChildren<Recorder*>().size(), 12);
    auto* title = pane_->findChild<QLabel*>(QStringLiteral("globalSectionTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->accessibleName(), "Global Shortcuts that can be triggered from anywhere");
    EXPECT_NE(pane_->findChild<QLabel*>(QStringLiteral("captureTextModeSectionTitle")), nullptr);
}

// Tab goes down the pane row by row, as a person reads it, whatever order the recorders
// were made in: the recorders' buttons Tab reaches, top to bottom.
TEST_F(ShortcutsPane, TabWalksTheRecordersFromTopToBottom) {
    makePane();
    // Needed for the walk: isVisible is false for the children of a pane that is not shown, and
    // the loop would then skip all of them.
    pane_->show();
    std::vector<int> tops;
    std::set<const Recorder*> reached;
    for (QWidget* widget = pane_->nextInFocusChain(); widget != pane_.get(); widget = widget->nextInFocusChain()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || !widget->isVisible()) continue;
        const Recorder* recorder = nullptr;
        // The widget Tab stops at may sit inside a recorder, so the climb through the parents
        // finds the recorder it belongs to, or none for other widgets.
        for (QWidget* up = widget; up != nullptr && recorder == nullptr; up = up->parentWidget()) {
            recorder = qobject_cast<const Recorder*>(up);
        }
        // insert reports false for a recorder already met, so one with several stops is counted
        // once, at its first.
        if (recorder == nullptr || !reached.insert(recorder).second) continue;
        // A recorder's own y is relative to its parent; mapped to the pane, the values can be
        // compared across rows. Equal values pass is_sorted, so recorders side by side are
        // allowed.
        tops.push_back(recorder->mapTo(pane_.get(), QPoint(0, 0)).y());
    }
    EXPECT_EQ(tops.size(), 12U);
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << ::testing::PrintToString(tops);
}

TEST_F(ShortcutsPane, ARecordedCaptureShortcutActsAndTheOldKeysAreGivenBack) {
    makePane();
    test::recordShortcut(recorderIn("captureTextShortcutField"), kCtrlAltK);
    EXPECT_FALSE(keys_->tap(kCaptureKeys));
    EXPECT_TRUE(keys_->tap(kCtrlAltK));
    EXPECT_EQ(launches(), 1U);
}

TEST_F(ShortcutsPane, ClearingARecorderRemovesTheShortcutForGood) {
    makePane();
    recorderIn("keepLineBreakShortcutField").clear();
    EXPECT_EQ(stored(Names::keepLineBrakesShortcut), "");
    // Registration runs again over the same store, which would bring back the default if the
    // removal had not been kept there.
    registerShortcuts();  // the next launch
    EXPECT_EQ(hotkeys_.shortcut(Names::keepLineBrakesShortcut), std::nullopt);
}

struct RefusalCase {
    const char* name;
    const char* cell;
    Shortcut typed;
    const char* refusal;  // "" when the combination is taken

    friend void PrintTo(const RefusalCase& row, std::ostream* os) { *os << row.name; }
};

class Refusal : public ShortcutsPane, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ACombinationAnotherShortcutOrProgramHasIsRefused) {
    const auto& row = GetParam();
    // Answers which program is known to hold a combination: Ctrl+Print gives Screenshot, which
    // ends up in the refusal text, and other keys give no holder.
    makePane(services([](const Shortcut& shortcut) -> std::optional<QString> {
        if (shortcut == Shortcut{XKB_KEY_Print, Shortcut::control}) return QStringLiteral("Screenshot");
        return std::nullopt;
    }));
    auto& recorder = recorderIn(row.cell);
    const auto before = store_->texts;
    test::recordShortcut(recorder, row.typed);
    EXPECT_EQ(recorder.refusal().toStdString(), row.refusal);
    if (*row.refusal == '\0') {
        EXPECT_EQ(recorder.shortcut(), row.typed);
    } else {
        EXPECT_EQ(store_->texts, before);
        EXPECT_TRUE(recorder.isRecording()) << "the user can type another";
    }
}

// The first and last rows type the same keys, Ctrl+Shift+2. In the barcode cell they clash with
// Capture Text, which has them by default; in the capture text cell they are the recorder's own
// and are accepted.
INSTANTIATE_TEST_SUITE_P(Rows, Refusal,
                         ::testing::Values(RefusalCase{"AGlobalShortcutsKeys", "barcodeShortcutField", kCtrlShift2,
                                                       "Ctrl+Shift+2 is already used by Capture Text Shortcut."},
                                           // Not held outside a selection, but the keys would clash during one.
                                           RefusalCase{"ACaptureModeShortcutsKeys", "stopSpeakingShortcutField", kCtrlL,
                                                       "Ctrl+L is already used by Keep Line Breaks Shortcut."},
                                           RefusalCase{"KeysAnotherProgramIsKnownToHold", "barcodeShortcutField",
                                                       Shortcut{XKB_KEY_Print, Shortcut::control},
                                                       "Ctrl+Print is already used by Screenshot."},
                                           RefusalCase{"ItsOwnKeysAreNoClash", "captureTextShortcutField", kCtrlShift2,
                                                       ""}),
                         test::CaseName{});

struct GrabFailureCase {
    const char* name;
    GrabError error;
    const char* note;

    friend void PrintTo(const GrabFailureCase& row, std::ostream* os) { *os << row.name; }
};

class GrabFailure : public ShortcutsPane, public ::testing::WithParamInterface<GrabFailureCase> {};

// The desktop refuses the keys only when the component takes them: the recorder had nothing
// to ask, so the pane says why the stored shortcut does nothing.
TEST_P(GrabFailure, IsShownUnderTheRecorderUntilFreeKeysAreRecorded) {
    const auto& row = GetParam();
    // Refusals are kept per combination: Ctrl+Alt+T fails with this row's error, while Ctrl+Alt+K,
    // recorded later, is granted and must clear the note.
    keys_->refusals[kCtrlAltT] = row.error;
    makePane();
    auto& recorder = recorderIn("stopSpeakingShortcutField");
    test::recordShortcut(recorder, kCtrlAltT);
    EXPECT_EQ(stored(Names::stopSpeakingShortcut), "Ctrl+Alt+t") << "kept: it acts once the keys are free";
    EXPECT_EQ(noteOf(recorder).toStdString(), row.note);

    test::recordShortcut(recorder, kCtrlAltK);
    EXPECT_EQ(noteOf(recorder), "");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, GrabFailure,
    ::testing::Values(GrabFailureCase{"TakenByAnotherProgram", GrabError::taken,
                                      "Another program uses Ctrl+Alt+T: it does nothing here until that program lets "
                                      "it go."},
                      GrabFailureCase{"NoKeyTypesIt", GrabError::noKey, "No key of this keyboard types Ctrl+Alt+T."},
                      GrabFailureCase{"RefusedOtherwise", GrabError::failed,
                                      "The desktop does not let Corvane use Ctrl+Alt+T."}),
    test::CaseName{});

TEST_F(ShortcutsPane, ShowsWhenItOpensThatAnotherProgramHoldsAStoredShortcut) {
    // Both the refusal and the stored shortcut exist before the pane does, so the note has to come
    // from the state found on opening, not from a change seen later.
    keys_->refusals[kCtrlAltT] = GrabError::taken;
    hotkeys_.setShortcut(Names::barcodeShortcut, kCtrlAltT);
    makePane();
    EXPECT_NE(noteOf(recorderIn("barcodeShortcutField")), "");
    EXPECT_EQ(noteOf(recorderIn("captureTextShortcutField")), "");
}

TEST_F(ShortcutsPane, ShortcutsAreOffWhileARecorderRecordsSoItsKeysReachIt) {
    makePane();
    auto& recorder = recorderIn("barcodeShortcutField");
    recorder.startRecording();
    EXPECT_FALSE(hotkeys_.isEnabled());
    EXPECT_TRUE(keys_->held.empty());
    EXPECT_FALSE(keys_->tap(kCaptureKeys));
    test::typeShortcut(recorder, kCtrlAltK);
    EXPECT_TRUE(hotkeys_.isEnabled());
    // Ending the recording takes back the capture keys together with the new ones. Ctrl+L is not
    // in the set, being held only during a selection.
    EXPECT_EQ(keys_->held, (std::set<Shortcut>{kCaptureKeys, kCtrlAltK}));
}

struct RecordingEndCase {
    const char* name;
    // Takes the unique_ptr by reference and not the pane itself, so that a row can destroy the
    // pane.
    std::function<void(std::unique_ptr<ShortcutPreferenceViewController>& pane,
                       platform::desktop::ShortcutRecorder& recorder)>
        end;

    friend void PrintTo(const RecordingEndCase& row, std::ostream* os) { *os << row.name; }
};

class RecordingEnd : public ShortcutsPane, public ::testing::WithParamInterface<RecordingEndCase> {};

TEST_P(RecordingEnd, SwitchesTheShortcutsBackOn) {
    makePane();
    // Qt sends no hide event to a widget that was never shown, so the row that hides the pane
    // needs it visible first.
    pane_->show();
    auto& recorder = recorderIn("stopSpeakingShortcutField");
    recorder.startRecording();
    ASSERT_FALSE(hotkeys_.isEnabled());
    // One row destroys the pane here and the recorder with it, so from this point only hotkeys_
    // and keys_ may be used.
    GetParam().end(pane_, recorder);
    EXPECT_TRUE(hotkeys_.isEnabled());
    EXPECT_TRUE(keys_->tap(kCaptureKeys));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RecordingEnd,
    ::testing::Values(RecordingEndCase{"Escape",
                                       [](auto&, auto& recorder) {
                                           test::typeShortcut(recorder, Shortcut{XKB_KEY_Escape, 0});
                                       }},
                      RecordingEndCase{"ClearButton", [](auto&, auto& recorder) { recorder.clear(); }},
                      RecordingEndCase{"PaneHidden", [](auto& pane, auto&) { pane->hide(); }},
                      RecordingEndCase{"PaneDestroyed", [](auto& pane, auto&) { pane.reset(); }}),
    test::CaseName{});

TEST_F(ShortcutsPane, ShortcutsStayOffUntilTheLastRecorderStops) {
    makePane();
    auto& first = recorderIn("stopSpeakingShortcutField");
    auto& second = recorderIn("barcodeShortcutField");
    first.startRecording();
    second.startRecording();
    // Two recordings are open, so the first stop leaves one and the shortcuts stay off; the second
    // leaves none and they come back. Switching on at each stop would fail here.
    first.stopRecording();
    EXPECT_FALSE(hotkeys_.isEnabled());
    second.stopRecording();
    EXPECT_TRUE(hotkeys_.isEnabled());
}

TEST_F(ShortcutsPane, ShortcutsSwitchedOffBeforeRecordingStayOffAfter) {
    makePane();
    // Ending a recording must leave the state found at its start, not switch on regardless; the
    // empty held set shows that the newly recorded keys are not grabbed either.
    hotkeys_.setEnabled(false);  // a relaunch is being prepared, say
    auto& recorder = recorderIn("stopSpeakingShortcutField");
    test::recordShortcut(recorder, kCtrlAltK);
    EXPECT_FALSE(hotkeys_.isEnabled());
    EXPECT_TRUE(keys_->held.empty());
}

}  // namespace
}  // namespace corvane::shell
