#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::desktop {

enum class AlertStyle { warning, informational, critical };

// What a button reads after a press: its title and, when given, the name a screen reader
// speaks for it (otherwise the one it had stays).
struct AlertButtonLabel {
    QString title;
    std::optional<QString> accessibleName = std::nullopt;
};

// A button after the answering ones that does not end the alert: each press runs `onPress`,
// which gives the button its new label. It may be pressed any number of times, and it is
// neither the default button nor the one that Escape presses.
struct AlertStayOpenButton {
    QString title;
    QString toolTip;
    std::function<AlertButtonLabel()> onPress;
};

// A modal question with buttons, the first of them the default one.
struct Alert {
    QString messageText;
    QString informativeText;
    QStringList buttons;
    AlertStyle style = AlertStyle::warning;
    std::optional<AlertStayOpenButton> stayOpenButton = std::nullopt;
};

// Which button ended an alert: 1000 for the first, 1001 for the second, and so on (a
// stay-open button never ends one and has no number).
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
