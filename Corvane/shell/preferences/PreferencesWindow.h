#pragma once

#include "Corvane/shell/preferences/PreferencePane.h"

#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

class QActionGroup;
class QKeyEvent;
class QStackedWidget;
class QToolBar;

namespace corvane::shell {

// The one preferences window: a toolbar with an item per pane (icon above title, the shown
// pane's item checked), in the order given, above the pane shown. With a single pane there is
// nothing to choose and no toolbar. The title is the shown pane's. Tab reaches the toolbar's
// items, and Escape or the desktop's close keys close the window. Whoever owns the window
// makes it once and calls showWindow() at each request. Main thread.
class PreferencesWindow final : public QWidget {
    Q_OBJECT
public:
    // Takes the panes over; the first is shown until another is chosen. At least one.
    explicit PreferencesWindow(std::vector<std::unique_ptr<PreferencePane>> panes, QWidget* parent = nullptr);

    // Shows the window in front of the others, on the pane it showed last.
    void showWindow();

    // Shows the pane at `index` (in the order given) and checks its toolbar item.
    void selectPane(std::size_t index);
    PreferencePane* selectedPane() const;
    const std::vector<PreferencePane*>& panes() const { return panes_; }

    QToolBar* toolBar() const { return toolBar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addToolbarItem(std::size_t index);

    std::vector<PreferencePane*> panes_;
    QToolBar* toolBar_;
    QActionGroup* toolbarItems_;
    QStackedWidget* stack_;
};

}  // namespace corvane::shell
