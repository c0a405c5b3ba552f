#include "Corvane/shell/tray/StatusItem.h"

#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <vector>

namespace corvane::shell {
namespace {

// The tray reports a press of the left button as Trigger and of the right one as Context;
// a double click has sent a Trigger for its first press already.
TEST(StatusItemClicks, ReachTheHandlerAsLeftAndRightOnlyWhileTheIconIsEnabled) {
    StatusItem item{QIcon()};
    std::vector<StatusItem::Click> clicks;
    item.setClickHandler([&clicks](StatusItem::Click click) { clicks.push_back(click); });
    auto* tray = item.findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);

    item.setEnabled(false);
    emit tray->activated(QSystemTrayIcon::Trigger);
    emit tray->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(clicks.empty()) << "a disabled button takes no clicks";

    item.setEnabled(true);
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick,
                              QSystemTrayIcon::Context}) {
        emit tray->activated(reason);
    }
    EXPECT_EQ(clicks, (std::vector<StatusItem::Click>{StatusItem::Click::left, StatusItem::Click::right}));
}

}  // namespace
}  // namespace corvane::shell
