#pragma once

#include "platform/desktop/HUDWindow.h"
#include "tests/support/EventLoopWait.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace corvane::test {

// The HUD windows open now.
inline QList<platform::desktop::HUDWindow*> openHUDWindows() {
    QList<platform::desktop::HUDWindow*> windows;
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<platform::desktop::HUDWindow*>(widget)) windows.append(window);
    }
    return windows;
}

// Closes every HUD a test left behind, so that each test starts with none.
class HUDTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto* window : openHUDWindows()) window->close();
        processEventsUntil([] { return openHUDWindows().isEmpty(); });
    }
};

}  // namespace corvane::test
