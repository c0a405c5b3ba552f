/*
 * Exercises the small window that changes the capture shortcut: keys go in through its recorder,
 * and the tests read back the stored setting, what the recorder shows and whether tapping the keys
 * launches a capture. The fixture builds the window before a test's body runs, over the same
 * hotkeys_ and services() that the later tests hand to the Shortcuts pane. That shared state is
 * how a change made in one view can reach the other. Tests about focus wait for the desktop to
 * activate a window before they judge visibility.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "Corvane/shell/preferences/ChangeShortcutViewController.h"
#include "Corvane/shell/preferences/ShortcutPreferenceViewController.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/ShortcutEditingFixture.h"

namespace corvane::shell {
namespace {

namespace Names = pipeline::ShortcutNames;
using platform::hotkeys::Shortcut;

constexpr Shortcut kCtrlAltC{XKB_KEY_c, Shortcut::control | Shortcut::alt};

class ChangeShortcutWindow : public test::ShortcutEditingTest {
protected:
    // Built together with the fixture, so it has already read the starting shortcut when a test
    // body begins; a test that needs other stored values must make its own controller, as the one
    // with `next` does.
    ChangeShortcutViewController window_{hotkeys_, services()};
};

TEST_F(ChangeShortcutWindow, ChangesTheCaptureShortcut) {
    auto& recorder = *window_.recorder();
    EXPECT_EQ(recorder.accessibleName(), "Capture Text Shortcut");
    EXPECT_EQ(recorder.shortcut(), kCaptureKeys);
    recorder.startRecording();
    EXPECT_FALSE(hotkeys_.isEnabled()) << "the capture keys must reach the recorder";
    test::typeShortcut(recorder, kCtrlAltC);
    EXPECT_EQ(stored(Names::keyboardShortcut), "Ctrl+Alt+c");
    // The new keys must work at once, without a restart: the tap is taken, and it leads to exactly
    // one launch.
    EXPECT_TRUE(keys_->tap(kCtrlAltC));
    EXPECT_EQ(launches(), 1U);
}

TEST_F(ChangeShortcutWindow, RefusesTheKeysOfAnotherShortcut) {
    test::recordShortcut(*window_.recorder(), kCtrlH);
    EXPECT_EQ(window_.recorder()->refusal(), "Ctrl+H is already used by Toggle Additive Clipboard Shortcut.");
    // A refused shortcut must leave the old one stored, not clear it.
    EXPECT_EQ(stored(Names::keyboardShortcut), "Ctrl+Shift+2");
}

TEST_F(ChangeShortcutWindow, IsASmallFixedWindowCentredOnItsScreen) {
    window_.show();
    EXPECT_TRUE(window_.isWindow());
    EXPECT_EQ(window_.windowTitle(), "Change Shortcut");
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(window_.minimumSize(), QSize(300, 100));
    EXPECT_EQ(window_.maximumSize(), QSize(300, 100));
    EXPECT_FALSE(window_.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window_.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    ASSERT_NE(window_.screen(), nullptr);
    // The two centres may differ by rounding: one pixel off in x and one in y adds up to 2 and
    // still passes.
    const QPoint offset = window_.frameGeometry().center() - window_.screen()->availableGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(ChangeShortcutWindow, StaysAboveOtherWindowsAndClosesOnceAnotherWindowIsActive) {
    EXPECT_TRUE(window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return window_.isActiveWindow(); }));
    // Handles events still queued after activation, so a close wrongly set off by it would show in
    // the next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_.isVisible()) << "being active keeps it";

    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return elsewhere.isActiveWindow(); }));
    EXPECT_FALSE(window_.isVisible());
}

// Escape puts the window away, unless it ends a recording: then it only ends the recording.
TEST_F(ChangeShortcutWindow, EscapeClosesItOnceNothingIsRecorded) {
    window_.show();
    auto* field = window_.recorder()->findChild<QPushButton*>();
    ASSERT_NE(field, nullptr);
    window_.recorder()->startRecording();
    test::typeShortcut(*window_.recorder(), Shortcut{XKB_KEY_Escape, 0});
    EXPECT_FALSE(window_.recorder()->isRecording());
    EXPECT_TRUE(window_.isVisible());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the button inside the recorder, not to the window, so this also covers the
    // way from a focused child to closing the window.
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(stored(Names::keyboardShortcut), "Ctrl+Shift+2");
}

// Both show the one stored value: a change in either is there when the other next shows.
TEST_F(ChangeShortcutWindow, AndTheShortcutsPaneShowTheSameShortcut) {
    ShortcutPreferenceViewController pane(hotkeys_, services());
    auto& paneRecorder = *pane.findChild<QWidget*>(QStringLiteral("captureTextShortcutField"))->findChild<Recorder*>();
    // Showing and hiding the pane first makes it load the old shortcut, so the later show has to
    // read the store again to pass.
    pane.show();
    pane.hide();

    window_.show();
    window_.recorder()->clear();
    window_.close();
    pane.show();
    EXPECT_EQ(paneRecorder.shortcut(), std::nullopt);

    test::recordShortcut(paneRecorder, kCtrlAltC);
    // A fresh window must pick up the pane's change on construction; it is not shown here.
    ChangeShortcutViewController next(hotkeys_, services());
    EXPECT_EQ(next.recorder()->shortcut(), kCtrlAltC);
    EXPECT_FALSE(keys_->tap(kCaptureKeys));
}

// The pane stays open beside the window: it shows the change at once, without being shown
// again, and its clear button removes what it shows.
TEST_F(ChangeShortcutWindow, ChangesTheShortcutTheOpenShortcutsPaneShows) {
    ShortcutPreferenceViewController pane(hotkeys_, services());
    auto& paneRecorder = *pane.findChild<QWidget*>(QStringLiteral("captureTextShortcutField"))->findChild<Recorder*>();
    pane.show();
    ASSERT_EQ(paneRecorder.shortcut(), kCaptureKeys);

    window_.show();
    test::recordShortcut(*window_.recorder(), kCtrlAltC);
    window_.close();
    pane.activateWindow();  // the desktop gives the focus back to the pane's window
    QCoreApplication::processEvents();
    EXPECT_EQ(paneRecorder.shortcut(), kCtrlAltC);

    auto* clear = paneRecorder.findChild<QToolButton*>();
    ASSERT_NE(clear, nullptr);
    // Qt ignores click() on a disabled button, so without this check a greyed button would only
    // surface as a confusing failure below.
    ASSERT_TRUE(clear->isEnabled()) << "there is a shortcut to remove";
    clear->click();
    EXPECT_EQ(stored(Names::keyboardShortcut), "");
    EXPECT_EQ(paneRecorder.shortcut(), std::nullopt);
    EXPECT_FALSE(keys_->tap(kCtrlAltC)) << "the shortcut shown is the one removed";
}

}  // namespace
}  // namespace corvane::shell
