/*
 * Tests the translation panel with real Qt widgets and a fake pasteboard. A view controller builds
 * the card from its options, a window controller hosts it, and the tests send mouse, enter and
 * leave events straight to the widgets. The options must be set before the view is first asked
 * for. Window changes and the removal of old overlays may finish only in the event loop, so the
 * tests wait for them.
 */
#include "Corvane/shell/translation/TranslationViewController.h"
#include "Corvane/shell/translation/TranslationVisualEffectView.h"
#include "Corvane/shell/translation/TranslationWindow.h"
#include "Corvane/shell/translation/TranslationWindowController.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FakeDesktop.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace corvane::shell {
namespace {

// Spaces and a line break that a sloppy copy would trim or join.
const QString kText = QStringLiteral("  Bonjour le monde\nHello world  ");

class TranslationPanel : public ::testing::Test {
protected:
    TranslationPanel() {
        // The options are filled in before the controller is handed over, because loading the view
        // without them throws. Ownership then moves to the panel, and content() reaches the
        // controller through it.
        auto content = std::make_unique<TranslationViewController>();
        content->options = TranslationWindowOptions{QFont(), 320, 140, kText, QPointF(40, 40), 12};
        panel_.setContentViewController(std::move(content));
    }

    TranslationViewController& content() { return *panel_.contentViewController(); }
    TranslationVisualEffectView& card() { return *content().view(); }

    // sendEvent() delivers synchronously, so an overlay made by the card exists when this returns.
    // The last position is the global one and therefore has to be mapped from the card.
    void enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), card().mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&card(), &event);
    }
    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&card(), &event);
    }
    // Searches only inside the current overlay and gives null when there is none, so callers
    // assert on it before use.
    QPushButton* copyButton() {
        return card().hoverSubview() ? card().hoverSubview()->findChild<QPushButton*>() : nullptr;
    }

    // Declared before panel_, so the fake desktop is built first and destroyed last, and the panel
    // lives entirely within its lifetime.
    test::FakeDesktop desktop_;
    TranslationWindowController panel_;
};

TEST_F(TranslationPanel, ShowsTheTextWrappedOnATintedCardOfTheOptionsSize) {
    panel_.showWindow();
    EXPECT_EQ(card().window(), panel_.window());
    EXPECT_EQ(card().size(), QSize(320, 140));
    EXPECT_EQ(card().translatedText, kText);

    auto* label = content().translationTextField();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), kText);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction) << "neither editable nor selectable";
    EXPECT_EQ(label->font().pixelSize(), 15);
    // The label's geometry is relative to its parent, so the parent's position is added to get
    // card coordinates. The expected rectangle starts at (24, 24) and measures 238 by 92: 320 - 24
    // - 58 leaves 58 free on the right, and 140 - 48 leaves 24 at the bottom.
    const QRect text = label->geometry().translated(label->parentWidget()->pos());
    EXPECT_EQ(text, QRect(24, 24, 320 - 24 - 58, 140 - 48));

    ASSERT_NE(content().coloredView(), nullptr);
    EXPECT_EQ(content().coloredView()->geometry(), card().rect());
    EXPECT_TRUE(content().coloredView()->styleSheet().contains(TranslationViewController::tint().name(QColor::HexArgb)));
    // An 8-bit alpha cannot hold 0.54 exactly: 138 / 255 is about 0.541, which the tolerance
    // admits.
    EXPECT_NEAR(TranslationViewController::tint().alphaF(), 0.54, 0.005);

    ASSERT_NE(content().menuButton(), nullptr);
    EXPECT_EQ(content().menuButton()->parentWidget(), nullptr) << "made but not shown";
    ASSERT_NE(content().visualEffectView(), nullptr);
    EXPECT_NE(content().visualEffectView(), &card());
    EXPECT_FALSE(content().visualEffectView()->isVisible());
}

TEST_F(TranslationPanel, TheWindowHasNoFrameAndCanBecomeActive) {
    auto* window = panel_.window();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    panel_.showWindow();
    // Activation is granted by the window system and arrives as an event, so it cannot be checked
    // straight after showWindow().
    EXPECT_TRUE(test::processEventsUntil([window] { return window->isActiveWindow(); }));
}

TEST_F(TranslationPanel, DraggingTheCardMovesTheWindow) {
    auto* window = panel_.window();
    window->move(100, 100);
    panel_.showWindow();
    // The window has to be in place first: the global start of the drag is computed from its
    // position, and the final check counts from (100, 100).
    ASSERT_TRUE(test::processEventsUntil([window] { return window->pos() == QPoint(100, 100); }));

    // Pressed on the text: the label and the card pass the press on to the window.
    auto* label = content().translationTextField();
    const QPointF grip = label->rect().center();
    const QPointF start = label->mapToGlobal(grip);
    QMouseEvent press(QEvent::MouseButtonPress, grip, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    // A move names no button as its cause; the held left button appears only in the second button
    // argument, and that is what marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, grip + QPointF(40, 25), start + QPointF(40, 25), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, grip + QPointF(40, 25), start + QPointF(40, 25), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &release);
    // The start (100, 100) plus the pointer's way of (40, 25).
    EXPECT_EQ(window->pos(), QPoint(140, 125));

    // The pointer is back at the point of the press with no button held. A drag still in progress
    // would pull the window back towards (100, 100).
    QMouseEvent after(QEvent::MouseMove, grip, start, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label, &after);
    EXPECT_EQ(window->pos(), QPoint(140, 125)) << "the drag ended with the release";
}

TEST_F(TranslationPanel, HoveringShowsARedCopyOverlayAndLeavingRemovesIt) {
    panel_.showWindow();
    EXPECT_EQ(card().hoverSubview(), nullptr);

    enter();
    // A QPointer becomes null when its widget is deleted, so the end of the first overlay can be
    // observed without touching freed memory.
    QPointer<QWidget> first = card().hoverSubview();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), &card());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), card().rect());
    EXPECT_EQ(first->palette().color(QPalette::Window), QColor(Qt::red));
    ASSERT_NE(copyButton(), nullptr);
    EXPECT_EQ(copyButton()->text(), "Copy");
    // Centres are whole pixels, so rounding may put them one apart.
    EXPECT_NEAR(copyButton()->geometry().center().x(), card().rect().center().x(), 1);
    EXPECT_NEAR(copyButton()->geometry().center().y(), card().rect().center().y(), 1);

    leave();
    // The card forgets the overlay at once, while the widget itself may be deleted later by the
    // event loop; hence the separate wait below.
    EXPECT_EQ(card().hoverSubview(), nullptr);
    EXPECT_TRUE(test::processEventsUntil([&] { return first.isNull(); }));

    enter();
    ASSERT_NE(card().hoverSubview(), nullptr) << "a second entry makes a new overlay";
    EXPECT_TRUE(card().hoverSubview()->isVisible());
    // Counts the buttons in the whole card, so an old overlay left behind would show up as a
    // second one.
    EXPECT_TRUE(test::processEventsUntil([&] { return card().findChildren<QPushButton*>().size() == 1; }));
}

// A second entry replaces the overlay and does not stack another on top, even if the leave event
// in between was lost.
TEST_F(TranslationPanel, AnotherEntryWithoutALeaveLeavesOneOverlay) {
    panel_.showWindow();
    enter();
    QPointer<QWidget> first = card().hoverSubview();
    enter();
    EXPECT_NE(card().hoverSubview(), first.data());
    EXPECT_TRUE(test::processEventsUntil([&] { return first.isNull(); }));
    EXPECT_TRUE(test::processEventsUntil([&] { return card().findChildren<QPushButton*>().size() == 1; }));
}

TEST_F(TranslationPanel, CopyPutsExactlyTheCardsTextOnTheClipboard) {
    // Gives the copy older content to replace. The fake does not record this change in events, so
    // the list below holds the copy's own two steps: clear, then set.
    desktop_.pasteboard->changeByAnotherProgram(QStringLiteral("older text"));
    const auto before = desktop_.pasteboard->changeCount();
    panel_.showWindow();
    enter();
    ASSERT_NE(copyButton(), nullptr);
    copyButton()->click();
    EXPECT_EQ(desktop_.pasteboard->string(), kText);
    EXPECT_EQ(desktop_.pasteboard->events, (std::vector<std::string>{"clear", "set"}));
    EXPECT_GT(desktop_.pasteboard->changeCount(), before);
}

// Uses no fixture, because TranslationPanel's constructor would already have set the options.
TEST(TranslationViewControllerOptions, MustBeSetBeforeTheViewLoads) {
    TranslationViewController content;
    EXPECT_THROW(content.view(), std::logic_error);
}

}  // namespace
}  // namespace corvane::shell
