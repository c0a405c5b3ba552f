#include "platform/desktop/QtAlertPresenter.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform::desktop {
namespace {

QMessageBox::Icon iconFor(AlertStyle style) {
    switch (style) {
        case AlertStyle::informational:
            return QMessageBox::Information;
        case AlertStyle::critical:
            return QMessageBox::Critical;
        case AlertStyle::warning:
            break;
    }
    return QMessageBox::Warning;
}

bool isCancel(const QString& title) { return title == QLatin1String("Cancel"); }

// The roles only place the buttons the way the desktop's dialogs do (the first, default one
// where the accepting button goes, "Cancel" where cancelling ones go); the answer is always
// the button's place in the alert.
QMessageBox::ButtonRole roleFor(const QString& title, qsizetype index) {
    if (isCancel(title)) return QMessageBox::RejectRole;
    return index == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole;
}

QPushButton* escapeButtonOf(const QStringList& titles, const std::vector<QPushButton*>& buttons) {
    for (const auto* name : {"Cancel", "OK"}) {
        const auto index = titles.indexOf(QLatin1String(name));
        if (index >= 0) return buttons[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

// Without a button to stand for Escape, QMessageBox would ignore Escape and the window's close
// button (or pick a button itself); the alert closes unanswered instead.
class ClosesUnanswered final : public QObject {
public:
    explicit ClosesUnanswered(QMessageBox& box) : box_(box) { box_.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &box_ || !isDismissal(*event)) return false;
        box_.reject();
        return true;
    }

private:
    static bool isDismissal(QEvent& event) {
        if (event.type() == QEvent::Close) return true;
        return event.type() == QEvent::KeyPress && static_cast<QKeyEvent&>(event).matches(QKeySequence::Cancel);
    }

    QMessageBox& box_;
};

// The button row ends the dialog at the click of any button it holds (Qt 6.4). Cutting that one
// connection keeps the button in the row, placed as the desktop places action buttons, while
// only the alert's own handler hears its clicks.
void addStayOpenButton(QMessageBox& box, const AlertStayOpenButton& stayOpen) {
    QPushButton* button = box.addButton(stayOpen.title, QMessageBox::ActionRole);
    if (auto* row = box.findChild<QDialogButtonBox*>()) {
        QObject::disconnect(button, &QAbstractButton::clicked, row, nullptr);
    }
    button->setToolTip(stayOpen.toolTip);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, onPress = stayOpen.onPress] {
        if (!onPress) return;
        const AlertButtonLabel label = onPress();
        button->setText(label.title);
        if (label.accessibleName) button->setAccessibleName(*label.accessibleName);
    });
}

}  // namespace

AlertResponse QtAlertPresenter::runModal(const Alert& alert) {
    QMessageBox box;
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    box.setIcon(iconFor(alert.style));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);

    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    std::vector<QPushButton*> buttons;
    for (qsizetype index = 0; index < titles.size(); ++index) {
        buttons.push_back(box.addButton(titles[index], roleFor(titles[index], index)));
    }
    if (alert.stayOpenButton) addStayOpenButton(box, *alert.stayOpenButton);
    box.setDefaultButton(buttons.front());
    std::optional<ClosesUnanswered> closer;
    if (auto* escape = escapeButtonOf(titles, buttons)) {
        box.setEscapeButton(escape);
    } else {
        closer.emplace(box);
    }

    box.show();
    box.raise();
    box.activateWindow();
    box.exec();

    const auto clicked = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    if (clicked == buttons.end()) return alertClosedReturn;
    return alertFirstButtonReturn + static_cast<AlertResponse>(clicked - buttons.begin());
}

}  // namespace platform::desktop
