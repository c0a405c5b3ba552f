#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

namespace corvane::shell {

// One pane of the preferences window: its toolbar item and its view. A pane learns that it
// comes on screen and leaves it through its show and hide events. Main thread.
class PreferencePane : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QString preferencePaneIdentifier() const = 0;
    virtual QString preferencePaneTitle() const = 0;
    virtual QIcon toolbarItemIcon() const = 0;
};

}  // namespace corvane::shell
