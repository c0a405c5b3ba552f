/*
 * Checks that a window with wrapping text is tall enough for it again after its font grows while
 * it is open. The event loop runs after each change, because Qt redoes layouts from posted events.
 */
#include "platform/desktop/HeightForWidthFit.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/TextRoom.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;

// The condition is never true, so this waits out the 20 ms instead of returning early.
void settle() { corvane::test::processEventsUntil([] { return false; }, 20ms); }

// A window with a caption kept in a column narrower than the caption, above a wrapping text.
class FittedWindow : public ::testing::Test {
protected:
    FittedWindow() {
        auto* layout = new QVBoxLayout(&window_);
        caption_->setMinimumWidth(40);
        layout->addWidget(caption_);
        text_->setWordWrap(true);
        layout->addWidget(text_);
        new HeightForWidthFit(window_);
        window_.show();
        settle();
    }

    void growFont() {
        QFont font = window_.font();
        // This needs a font sized in points, as pointSizeF() is -1 for one sized in pixels; 10
        // points become 16.
        font.setPointSizeF(font.pointSizeF() * 1.6);
        window_.setFont(font);
        settle();
    }

    QWidget window_;
    // The layout makes both labels children of window_, which deletes them with itself.
    QLabel* caption_ = new QLabel(QStringLiteral("A caption of some length:"));
    QLabel* text_ = new QLabel(QStringLiteral("A text that wraps over several lines in a window of this width, and "
                                              "needs more of them, each taller, once the font grows."));
};

TEST_F(FittedWindow, GrowsWhenItsFontGrowsWhileItIsOpen) {
    ASSERT_EQ(corvane::test::textsWantingRoom(window_), "");
    growFont();
    EXPECT_EQ(corvane::test::textsWantingRoom(window_), "");
}

}  // namespace
}  // namespace platform::desktop
