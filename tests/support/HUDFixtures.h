#pragma once

#include "platform/desktop/HUDViewController.h"
#include "platform/desktop/HUDWindow.h"
#include "tests/support/EventLoopWait.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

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

// The label a HUD window shows.
inline QString hudLabelOf(const platform::desktop::HUDWindow* window) {
    return qobject_cast<platform::desktop::HUDViewController*>(window->content())->labelView()->text();
}

// The labels of the HUD windows on screen now; one hidden but not yet closed does not count.
inline QStringList visibleHUDLabels() {
    QStringList labels;
    for (auto* window : openHUDWindows()) {
        if (window->isVisible()) labels << hudLabelOf(window);
    }
    return labels;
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
