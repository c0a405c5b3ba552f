/*
 * Checks the alert box by running it for real and answering it from inside. runModal() blocks, so
 * runAndAnswer() first starts a timer; the timer fires within the modal loop, finds the message
 * box and passes it to the test's callback, which inspects it, clicks a button or sends a key. The
 * alert's response then comes back as the return value. What a test wants to know about the box is
 * checked in the callback or copied out of it, while the box is still up.
 */
#include "platform/desktop/QtAlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform::desktop {
namespace {

// Runs the alert and, from inside its modal loop, hands the message box to `answer` once it is
// the active modal window. A box still up long after that fails the test and is hidden, so
// that an alert that cannot be answered does not hang it.
AlertResponse runAndAnswer(const Alert& alert, const std::function<void(QMessageBox&)>& answer) {
    // Lives on this stack frame and is captured by reference, which holds because runModal() does
    // not return until the alert has ended.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // No modal window yet, or one of another type, gives null here, and the next tick tries
        // again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // Stopped before the answer, which may process events itself; a further tick would then
        // answer the same box a second time.
        poll.stop();
        answer(*box);
        // Becomes null when the box is destroyed, so the shot 20 seconds later does nothing after
        // an alert that ended in time.
        QPointer<QMessageBox> guard(box);
        QTimer::singleShot(20000, [guard] {
            if (!guard) return;
            ADD_FAILURE() << "the alert did not end";
            guard->hide();
        });
    });
    poll.start();
    return QtAlertPresenter().runModal(alert);
}

// Records the failure itself, so callers need no more than a null check before they click. The
// whole title has to match.
QAbstractButton* buttonNamed(QMessageBox& box, const QString& title) {
    for (auto* button : box.buttons()) {
        if (button->text() == title) return button;
    }
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
}

void pressEscape(QMessageBox& box) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the widget with the focus, as it would from a keyboard, or to the box if
    // none has it. Qt hands a key that the widget ignores on to its parent.
    QWidget* focus = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QApplication::sendEvent(focus, &escape);
}

TEST(QtAlertPresenter, ShowsTheAlertAsGivenAndAnswersWithTheClickedButtonsPlace) {
    // This name belongs to the whole application; the box is expected to show it as its window
    // title.
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    const Alert alert{QStringLiteral("Corvane was previously denied access to capture your screen"),
                      QStringLiteral("Open System Preferences to grant Corvane permission to record your screen."),
                      {QStringLiteral("OK"), QStringLiteral("Open System Preferences")},
                      AlertStyle::warning};
    // Stays empty if the box has no default button, and then the comparison after the alert fails.
    std::optional<QString> defaultButton;
    const auto response = runAndAnswer(alert, [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Corvane"));
        EXPECT_EQ(box.text(), alert.messageText);
        EXPECT_EQ(box.informativeText(), alert.informativeText);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box.buttons().size(), 2);
        if (box.defaultButton() != nullptr) defaultButton = box.defaultButton()->text();
        // The second button is not the default, so a response that ignored the click and gave the
        // default would show.
        if (auto* second = buttonNamed(box, QStringLiteral("Open System Preferences"))) second->click();
    });
    EXPECT_EQ(response, alertSecondButtonReturn);
    EXPECT_EQ(defaultButton, QStringLiteral("OK"));
}

TEST(QtAlertPresenter, EachButtonAnswersWithItsPlaceAndReturnPressesTheFirst) {
    const QStringList titles{QStringLiteral("Later"), QStringLiteral("Cancel"), QStringLiteral("Now")};
    for (qsizetype index = 0; index < titles.size(); ++index) {
        // The response follows the place in titles, not the place on screen, which QMessageBox
        // chooses by button role and platform. A click on titles[2], Now, must give
        // alertFirstButtonReturn + 2.
        const auto response = runAndAnswer({QStringLiteral("Update?"), {}, titles}, [&](QMessageBox& box) {
            if (auto* button = buttonNamed(box, titles[index])) button->click();
        });
        EXPECT_EQ(response, alertFirstButtonReturn + static_cast<int>(index)) << titles[index].toStdString();
    }
    const auto response = runAndAnswer({QStringLiteral("Update?"), {}, titles}, [](QMessageBox& box) {
        // Sent to the box and not to a button, so the box has to find its default button by
        // itself.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
    });
    EXPECT_EQ(response, alertFirstButtonReturn);
}

TEST(QtAlertPresenter, IconFollowsTheStyle) {
    for (const auto& [style, icon] : {std::pair{AlertStyle::warning, QMessageBox::Warning},
                                      std::pair{AlertStyle::informational, QMessageBox::Information},
                                      std::pair{AlertStyle::critical, QMessageBox::Critical}}) {
        std::optional<QMessageBox::Icon> shown;
        runAndAnswer({QStringLiteral("Styled"), {}, {QStringLiteral("OK")}, style}, [&](QMessageBox& box) {
            shown = box.icon();
            box.buttons().front()->click();
        });
        EXPECT_EQ(shown, icon);
    }
}

TEST(QtAlertPresenter, AnAlertWithoutButtonsGetsOk) {
    std::optional<QString> only;
    const auto response = runAndAnswer({QStringLiteral("Done"), {}, {}}, [&](QMessageBox& box) {
        // A failed ASSERT leaves just this callback, with the box still up; the timed hide in
        // runAndAnswer() then ends the alert.
        ASSERT_EQ(box.buttons().size(), 1);
        only = box.buttons().front()->text();
        box.buttons().front()->click();
    });
    EXPECT_EQ(only, QStringLiteral("OK"));
    EXPECT_EQ(response, alertFirstButtonReturn);
}

enum class Dismissal { escape, closeWindow };

struct DismissCase {
    std::string name;
    QStringList buttons;
    Dismissal dismissal;
    AlertResponse expected;
};

void PrintTo(const DismissCase& dismiss, std::ostream* out) { *out << dismiss.name; }

class DismissingAnAlert : public ::testing::TestWithParam<DismissCase> {};

TEST_P(DismissingAnAlert, AnswersWithCancelOrOkElseUnanswered) {
    const auto response = runAndAnswer({QStringLiteral("Dismiss me"), {}, GetParam().buttons}, [](QMessageBox& box) {
        if (GetParam().dismissal == Dismissal::escape) {
            pressEscape(box);
        } else {
            // Gives the box a close event, as the close button of its window frame would.
            box.close();
        }
    });
    EXPECT_EQ(response, GetParam().expected);
}

const QString ok = QStringLiteral("OK");
const QString cancel = QStringLiteral("Cancel");
const QString open = QStringLiteral("Open System Settings");

// A button titled Cancel takes the dismissal wherever it stands, OK takes it when there is no
// Cancel, and otherwise the response is alertClosedReturn. So OK and Cancel in that order give the
// second button. A single button with another title gives alertClosedReturn too, although
// QMessageBox by itself would make a lone button its escape button.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DismissingAnAlert,
    ::testing::Values(DismissCase{"EscapeWithOkFirst", {ok, open}, Dismissal::escape, alertFirstButtonReturn},
                      DismissCase{"EscapeWithCancelFirst", {cancel, open}, Dismissal::escape, alertFirstButtonReturn},
                      DismissCase{"EscapeWithCancelSecond", {open, cancel}, Dismissal::escape, alertSecondButtonReturn},
                      DismissCase{"EscapePrefersCancelToOk", {ok, cancel}, Dismissal::escape, alertSecondButtonReturn},
                      DismissCase{"EscapeWithNeither", {QStringLiteral("Yes"), QStringLiteral("No")},
                                  Dismissal::escape, alertClosedReturn},
                      DismissCase{"EscapeWithOneOtherButton", {open}, Dismissal::escape, alertClosedReturn},
                      DismissCase{"CloseWithCancel", {open, cancel}, Dismissal::closeWindow, alertSecondButtonReturn},
                      DismissCase{"CloseWithNeither", {QStringLiteral("Yes"), QStringLiteral("No")},
                                  Dismissal::closeWindow, alertClosedReturn}),
    [](const auto& row) { return row.param.name; });

// The failure alert's copy button: the first press copies, the second finds the clipboard
// held by another program.
Alert withStayOpenButton(QStringList buttons, int& presses) {
    Alert alert{QStringLiteral("Text Recognition Failed"), QStringLiteral("Error code: 1102"), std::move(buttons)};
    alert.stayOpenButton = AlertStayOpenButton{
        QStringLiteral("Copy Diagnostics"),
        QStringLiteral("Copies technical error details without your image or recognized text."),
        [&presses]() -> AlertButtonLabel {
            // Counts before it compares, so press 1 reports success and press 2 and later ones the
            // refusal. presses is held by reference and must outlive the alert.
            if (++presses > 1) return {QStringLiteral("Couldn’t Copy — Try Again")};
            return {QStringLiteral("Diagnostics Copied"), QStringLiteral("Diagnostics copied to clipboard")};
        },
    };
    return alert;
}

TEST(QtAlertPresenter, AStayOpenButtonRelabelsItselfAtEachPressAndLeavesTheAlertUp) {
    int presses = 0;
    const Alert alert =
        withStayOpenButton({QStringLiteral("Clear Cache and Restart"), QStringLiteral("Not Now")}, presses);
    // Holds the visible text and the accessible name as they stand after each press.
    std::vector<std::pair<QString, QString>> labels;
    std::vector<bool> upAfterPress;
    std::optional<QString> toolTip;
    std::optional<QString> defaultButton;
    const auto response = runAndAnswer(alert, [&](QMessageBox& box) {
        EXPECT_EQ(box.buttons().size(), 3);
        if (box.defaultButton() != nullptr) defaultButton = box.defaultButton()->text();
        auto* copy = buttonNamed(box, QStringLiteral("Copy Diagnostics"));
        if (copy == nullptr) return;
        toolTip = copy->toolTip();
        for (int press = 0; press < 2; ++press) {
            copy->click();
            // Lets a close that the click may have queued take effect, so that isVisible() tells
            // whether the box really stayed up. This runs events inside the timer callback of
            // runAndAnswer().
            QApplication::processEvents();
            upAfterPress.push_back(box.isVisible());
            labels.emplace_back(copy->text(), copy->accessibleName());
        }
        if (auto* notNow = buttonNamed(box, QStringLiteral("Not Now"))) notNow->click();
    });
    // Not Now is the second of the alert's own buttons; the stay-open button has no part in the
    // numbering.
    EXPECT_EQ(response, alertSecondButtonReturn);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(upAfterPress, (std::vector<bool>{true, true}));
    EXPECT_EQ(toolTip, QStringLiteral("Copies technical error details without your image or recognized text."));
    // The stay-open button must not become the default, or Return would copy instead of answering.
    EXPECT_EQ(defaultButton, QStringLiteral("Clear Cache and Restart"));
    // A refusal names no new accessible name, so the one of the earlier success stays.
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("Diagnostics Copied"), QStringLiteral("Diagnostics copied to clipboard")},
        {QStringLiteral("Couldn’t Copy — Try Again"), QStringLiteral("Diagnostics copied to clipboard")}};
    EXPECT_EQ(labels, expected);
}

TEST(QtAlertPresenter, WithAStayOpenButtonTheOtherButtonsReturnAndEscapeStillAnswer) {
    int presses = 0;
    const Alert okAlert = withStayOpenButton({QStringLiteral("OK")}, presses);
    // The box shows two buttons here, yet OK still takes Escape as it does when it stands alone.
    EXPECT_EQ(runAndAnswer(okAlert, [](QMessageBox& box) { pressEscape(box); }), alertFirstButtonReturn);
    EXPECT_EQ(runAndAnswer(okAlert,
                           [](QMessageBox& box) {
                               QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                               QApplication::sendEvent(&box, &enter);
                           }),
              alertFirstButtonReturn);
    const Alert restart = withStayOpenButton({QStringLiteral("Restart Corvane"), QStringLiteral("Not Now")}, presses);
    // Neither title is Cancel or OK, so Escape counts as unanswered; Not Now is not taken for a
    // Cancel.
    EXPECT_EQ(runAndAnswer(restart, [](QMessageBox& box) { pressEscape(box); }), alertClosedReturn);
    EXPECT_EQ(runAndAnswer(restart,
                           [](QMessageBox& box) {
                               if (auto* first = buttonNamed(box, QStringLiteral("Restart Corvane"))) first->click();
                           }),
              alertFirstButtonReturn);
    // The four runs share this count, so 0 shows that neither the keys nor the click on the first
    // button set off the copy action.
    EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace platform::desktop
