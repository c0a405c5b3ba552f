#pragma once

#include <QString>
#include <QStringList>

namespace platform::desktop {

enum class AlertStyle { warning, informational, critical };

// A modal question with buttons, the first of them the default one.
struct Alert {
    QString messageText;
    QString informativeText;
    QStringList buttons;
    AlertStyle style = AlertStyle::warning;
};

// Which button ended an alert: 1000 for the first, 1001 for the second, and so on.
using AlertResponse = int;
inline constexpr AlertResponse alertFirstButtonReturn = 1000;
inline constexpr AlertResponse alertSecondButtonReturn = 1001;
inline constexpr AlertResponse alertThirdButtonReturn = 1002;
// The alert was closed without a button (its window closed by the window manager).
inline constexpr AlertResponse alertClosedReturn = 0;

// Shows alerts. Main thread.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // Shows `alert` in front of every window, runs a modal loop until it is answered and
    // returns the answer.
    virtual AlertResponse runModal(const Alert& alert) = 0;
};

}  // namespace platform::desktop
