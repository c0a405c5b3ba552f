#pragma once

#include "platform/desktop/HUDWindow.h"
#include "tests/support/EventLoopWait.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace corvane::testing {

// The HUD windows open now.
inline QList<platform::HUDWindow*> openHUDWindows() {
    QList<platform::HUDWindow*> windows;
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<platform::HUDWindow*>(widget)) windows.append(window);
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

}  // namespace corvane::testing
