/*
 * Runs QtAlertPresenter's modal alert on an X server and answers it with a keystroke sent by
 * xdotool. Since runModal blocks until the alert ends, the test starts a timer beforehand; its
 * callback runs inside the alert's own event loop, waits for the box to become the active window
 * and presses the case's key once. The response runModal then returns is compared with the case's
 * expectation, so a pass needs both the focus and the key handling to work.
 */
#include "platform/desktop/QtAlertPresenter.h"
#include "tests/support/EventLoopWait.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
using corvane::test::processEventsUntil;

// Presses `key` through the X server, as the keyboard would, into the focused window.
void pressKey(const QString& key) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    // A failed assertion leaves only this function; the caller carries on and the test is still
    // marked as failed.
    ASSERT_TRUE(xdotool.waitForStarted(30000)) << xdotool.errorString().toStdString();
    EXPECT_TRUE(processEventsUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 30s));
    EXPECT_EQ(xdotool.exitCode(), 0);
}

struct KeyCase {
    std::string name;
    QStringList buttons;
    QString key;
    AlertResponse expected;
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

class AlertOnX11 : public ::testing::TestWithParam<KeyCase> {};

// The alert must come up in front and take the keyboard: the keys reach it through the X
// server only when it is the focused window.
TEST_P(AlertOnX11, TakesTheKeyboardAndAnswersTheKey) {
    bool pressed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box can be the modal widget before it has the focus; until then a tick does nothing
        // and the next one looks again.
        if (box == nullptr || !box->isActiveWindow()) return;
        // Stopped before the key goes out: pressKey processes events, and a further tick in there
        // would press the key again.
        poll.stop();
        pressKey(GetParam().key);
        pressed = true;
        // The timer below may fire long after this alert is gone, even during a later case; the
        // QPointer is null once the box is destroyed.
        QPointer<QMessageBox> guard(box);
        QTimer::singleShot(20000, [guard] {
            if (!guard) return;
            ADD_FAILURE() << "the alert did not end";
            // Hiding a dialog ends its modal loop, so runModal returns and the test fails instead
            // of hanging.
            guard->hide();
        });
    });
    poll.start();

    const auto response = QtAlertPresenter().runModal(
        {QStringLiteral("There is an issue with Corvane's Screen Recording permissions"),
         QStringLiteral("1. Click the 'Open System Settings' button below."), GetParam().buttons,
         AlertStyle::critical});
    EXPECT_TRUE(pressed) << "the alert never became the active window";
    EXPECT_EQ(response, GetParam().expected);
}

// Escape picks the button titled Cancel or OK wherever it stands; with only Yes and No it closes
// the alert without choosing either.
INSTANTIATE_TEST_SUITE_P(
    Keys, AlertOnX11,
    ::testing::Values(KeyCase{"EscapeChoosesCancel", {QStringLiteral("Cancel"), QStringLiteral("Open System Settings")},
                              QStringLiteral("Escape"), alertFirstButtonReturn},
                      KeyCase{"EscapeChoosesOk", {QStringLiteral("Open System Preferences"), QStringLiteral("OK")},
                              QStringLiteral("Escape"), alertSecondButtonReturn},
                      KeyCase{"EscapeWithNeitherClosesUnanswered", {QStringLiteral("Yes"), QStringLiteral("No")},
                              QStringLiteral("Escape"), alertClosedReturn},
                      KeyCase{"ReturnChoosesTheFirst", {QStringLiteral("Open System Settings"), QStringLiteral("Cancel")},
                              QStringLiteral("Return"), alertFirstButtonReturn}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace platform::desktop
