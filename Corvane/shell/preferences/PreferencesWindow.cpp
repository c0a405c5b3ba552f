#include "Corvane/shell/preferences/PreferencesWindow.h"

#include "platform/desktop/FittingScrollArea.h"
#include "platform/desktop/HeightForWidthFit.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace corvane::shell {

PreferencesWindow::PreferencesWindow(std::vector<std::unique_ptr<PreferencePane>> panes, QWidget* parent)
    : QWidget(parent, Qt::Window),
      toolBar_(new QToolBar(this)),
      toolbarItems_(new QActionGroup(this)),
      stack_(new QStackedWidget(this)) {
    if (panes.empty()) throw std::invalid_argument("a preferences window needs a pane");
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(32, 32));
    toolbarItems_->setExclusive(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    // A pane taller than the screen scrolls in a window the screen holds.
    layout->addWidget(new platform::desktop::FittingScrollArea(stack_));

    // The toolbar's items are made before the panes join the window, so Tab takes them first.
    for (auto& pane : panes) {
        panes_.push_back(pane.get());
        addToolbarItem(panes_.size() - 1);
    }
    for (auto& pane : panes) stack_->addWidget(pane.release());
    toolBar_->setVisible(panes_.size() > 1);
    selectPane(0);
    new platform::desktop::HeightForWidthFit(*this);
}

void PreferencesWindow::addToolbarItem(std::size_t index) {
    const PreferencePane* pane = panes_[index];
    QAction* item = toolBar_->addAction(pane->toolbarItemIcon(), pane->preferencePaneTitle());
    item->setObjectName(pane->preferencePaneIdentifier());
    item->setCheckable(true);
    toolbarItems_->addAction(item);
    connect(item, &QAction::triggered, this, [this, index] { selectPane(index); });
    // A toolbar keeps its buttons out of the Tab chain; here they are the only way to a pane.
    toolBar_->widgetForAction(item)->setFocusPolicy(Qt::TabFocus);
}

void PreferencesWindow::selectPane(std::size_t index) {
    PreferencePane* pane = panes_.at(index);
    // The stack hides the pane shown before and shows this one, so each learns it from its
    // own hide and show events while the window is up.
    stack_->setCurrentWidget(pane);
    toolbarItems_->actions().at(static_cast<qsizetype>(index))->setChecked(true);
    setWindowTitle(pane->preferencePaneTitle());
}

PreferencePane* PreferencesWindow::selectedPane() const {
    return qobject_cast<PreferencePane*>(stack_->currentWidget());
}

// Escape and the desktop's close keys put the window away from wherever the focus is in it,
// as they do a dialog's. A control that takes one of these keys itself (an open list, a
// recorder recording) keeps it.
void PreferencesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel) || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreferencesWindow::showWindow() {
    show();
    raise();
    activateWindow();
}

}  // namespace corvane::shell
