#include "platform/desktop/HUDWindow.h"
#include "platform/desktop/HUDWindowController.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/x11/OtherXClient.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
using corvane::test::processEventsUntil;

// A light page over the whole screen, as a person's document would be under the HUD.
const QColor kPage(250, 236, 190);

HUDOptions standardOptions() {
    HUDOptions options;
    options.radius = 15;
    options.width = 250;
    options.height = 180;
    options.edgeInsets = QMargins(50, 50, 50, 50);
    options.labelText = QStringLiteral("Copied to Clipboard");
    options.emojiText = QStringLiteral("👍");
    return options;
}

// What the X server shows, read from the root window: with no compositing manager that is
// every window's own pixels, stacked.
QImage screenPixels() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

class Page : public ::testing::Test {
protected:
    Page() {
        page_.setWindowFlags(Qt::FramelessWindowHint);
        QPalette palette = page_.palette();
        palette.setColor(QPalette::Window, kPage);
        page_.setPalette(palette);
        page_.setAutoFillBackground(true);
        page_.setGeometry(QGuiApplication::primaryScreen()->geometry());
        page_.show();
        EXPECT_TRUE(processEventsUntil([] { return screenPixels().pixelColor(5, 5) == kPage; }, 30s));
    }

    QWidget page_;
};

// X11 without a compositing manager shows a translucent pixel as black: the HUD is shaped to
// its rounded rectangle instead, so its corners show the page. With a compositing manager it
// stays translucent, as the compositor blends its corners itself.
TEST_F(Page, AHUDIsShapedToItsRoundedCornersUnlessACompositingManagerRuns) {
    HUDWindowController shaped(standardOptions());
    QWidget* window = shaped.window();
    window->show();
    const QRect area = window->geometry();
    ASSERT_TRUE(processEventsUntil([&] { return screenPixels().pixelColor(area.center()) != kPage; }, 30s));
    const QImage shown = screenPixels();
    const std::array<QPoint, 4> corners{area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
    for (const QPoint& corner : corners) {
        EXPECT_EQ(shown.pixelColor(corner), kPage) << "corner " << corner.x() << "," << corner.y();
    }
    // The edges between the corners are the HUD's own.
    EXPECT_NE(shown.pixelColor(area.center().x(), area.top() + 1), kPage);
    EXPECT_NE(shown.pixelColor(area.left() + 1, area.center().y()), kPage);
    EXPECT_FALSE(window->testAttribute(Qt::WA_TranslucentBackground));

    corvane::test::OtherXClient compositor;
    compositor.ownSelection("_NET_WM_CM_S0");
    HUDWindowController composited(standardOptions());
    EXPECT_TRUE(composited.window()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(composited.window()->mask().isEmpty());
}

}  // namespace
}  // namespace platform::desktop
