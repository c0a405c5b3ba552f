/*
 * Checks a preferences window that holds several panes: its toolbar, title, keyboard reach,
 * closing, reopening and ownership. The fixture builds RecordingPane objects, hands them to the
 * window and keeps plain pointers in panes_, so a test can compare the window's selection with the
 * pane it expects and read how often a pane was shown or hidden. Tests that need the window on
 * screen call showWindow first, then act through toolbar actions, selectPane or key events. The
 * pointers in panes_ are good only while the window lives.
 */
#include "Corvane/shell/preferences/PreferencesWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::shell {
namespace {

// A pane that counts when it comes on screen and leaves it.
class RecordingPane final : public PreferencePane {
public:
    // The filled pixmap makes icon_ a non-null icon, which the toolbar test relies on when it
    // checks that no item's icon is null.
    RecordingPane(QString identifier, QString title) : identifier_(std::move(identifier)), title_(std::move(title)) {
        QPixmap image(16, 16);
        image.fill(Qt::red);
        icon_ = QIcon(image);
    }

    QString preferencePaneIdentifier() const override { return identifier_; }
    QString preferencePaneTitle() const override { return title_; }
    QIcon toolbarItemIcon() const override { return icon_; }

    int shows = 0;
    int hides = 0;

protected:
    // Both handlers only count and do not call the base class. Qt sends these events when the
    // widget really comes on screen or leaves it, so a pane in a window that has not been shown
    // stays at 0.
    void showEvent(QShowEvent*) override { ++shows; }
    void hideEvent(QHideEvent*) override { ++hides; }

private:
    QString identifier_;
    QString title_;
    QIcon icon_;
};

class PreferencesWindowTest : public ::testing::Test {
protected:
    // Each pointer is noted in panes_ before the unique_ptr is moved away, because get() would
    // return null after the move. Position n in panes_ is the nth pane given to the window; a
    // second call in one test would append and break that match.
    std::unique_ptr<PreferencesWindow> makeWindow(const std::vector<std::pair<QString, QString>>& panes) {
        std::vector<std::unique_ptr<PreferencePane>> owned;
        for (const auto& [identifier, title] : panes) {
            auto pane = std::make_unique<RecordingPane>(identifier, title);
            panes_.push_back(pane.get());
            owned.push_back(std::move(pane));
        }
        return std::make_unique<PreferencesWindow>(std::move(owned));
    }

    static QStringList itemTitles(const PreferencesWindow& window) {
        QStringList titles;
        for (const auto* item : window.toolBar()->actions()) titles << item->text();
        return titles;
    }
    // Returns object names, not the visible titles itemTitles gives: the second pane of
    // kThreePanes is "CustomWords" here and "Custom Words" there, so a mix-up of identifier and
    // title shows.
    static QStringList checkedItems(const PreferencesWindow& window) {
        QStringList checked;
        for (const auto* item : window.toolBar()->actions()) {
            if (item->isChecked()) checked << item->objectName();
        }
        return checked;
    }

    std::vector<RecordingPane*> panes_;
};

const std::vector<std::pair<QString, QString>> kThreePanes{{QStringLiteral("General"), QStringLiteral("General")},
                                                            {QStringLiteral("CustomWords"), QStringLiteral("Custom Words")},
                                                            {QStringLiteral("Shortcuts"), QStringLiteral("Shortcuts")}};

// A pane taller than the screen (a large desktop font on a small screen) scrolls inside a
// window the screen holds, rather than push the window's lower part off the screen.
TEST_F(PreferencesWindowTest, APaneTallerThanTheScreenScrollsInAWindowTheScreenHolds) {
    auto window = makeWindow(kThreePanes);
    // Eighty stacked labels raise the pane's minimum height, through the layout, past that of the
    // screen.
    auto* lines = new QVBoxLayout(panes_[0]);
    for (int line = 0; line < 80; ++line) lines->addWidget(new QLabel(QStringLiteral("Line %1").arg(line)));
    window->showWindow();
    QApplication::processEvents();
    const QRect available = window->screen()->availableGeometry();
    ASSERT_GT(panes_[0]->minimumSizeHint().height(), available.height()) << "the pane fits the screen";
    EXPECT_LE(window->minimumHeight(), available.height());
    EXPECT_LE(window->height(), available.height());
    // The upper limits alone would also accept a window shrunk to almost nothing.
    EXPECT_GE(window->height(), available.height() / 2) << "the window takes the room the screen has";
}

TEST_F(PreferencesWindowTest, ASinglePaneHasNoToolbar) {
    auto window = makeWindow({{QStringLiteral("General"), QStringLiteral("General")}});
    window->showWindow();
    EXPECT_FALSE(window->toolBar()->isVisible());
    EXPECT_EQ(window->selectedPane(), panes_[0]);
    EXPECT_TRUE(panes_[0]->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("General"));
}

TEST_F(PreferencesWindowTest, SeveralPanesGetAToolbarItemEachInTheirOrder) {
    auto window = makeWindow(kThreePanes);
    window->showWindow();
    auto* toolbar = window->toolBar();
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(itemTitles(*window),
              (QStringList{QStringLiteral("General"), QStringLiteral("Custom Words"), QStringLiteral("Shortcuts")}));
    for (auto* item : toolbar->actions()) EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
    EXPECT_EQ(checkedItems(*window), QStringList{QStringLiteral("General")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("General"));
    ASSERT_EQ(window->panes().size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) EXPECT_EQ(window->panes()[index], panes_[index]);
}

TEST_F(PreferencesWindowTest, ChoosingAToolbarItemShowsItsPaneAndRetitlesTheWindow) {
    auto window = makeWindow(kThreePanes);
    window->showWindow();
    window->toolBar()->actions().at(2)->trigger();
    EXPECT_EQ(window->selectedPane(), panes_[2]);
    EXPECT_TRUE(panes_[2]->isVisible());
    EXPECT_FALSE(panes_[0]->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Shortcuts"));
    EXPECT_EQ(checkedItems(*window), QStringList{QStringLiteral("Shortcuts")});

    window->toolBar()->actions().at(1)->trigger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Custom Words"));
    EXPECT_EQ(checkedItems(*window), QStringList{QStringLiteral("CustomWords")});
}

// sendEvent delivers to the given widget whether or not it has the focus, and Qt passes a key
// event the widget ignores on to its parent. The release matters too: a button pressed with Space
// clicks only when the key goes up.
void tapKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

// The widgets Tab stops at, in its order, from the window's start.
std::vector<QWidget*> tabStops(QWidget& window) {
    std::vector<QWidget*> stops;
    // The focus chain is a ring that also links hidden widgets and ones Tab skips, so the walk
    // ends on coming back to the window and the condition inside drops the rest.
    for (QWidget* widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) {
            stops.push_back(widget);
        }
    }
    return stops;
}

// Without a mouse every pane can be reached: Tab stops at the toolbar's items first, in their
// order, then at the controls of the pane shown, and nowhere else (no stop that shows no
// focus); Space on an item shows its pane.
TEST_F(PreferencesWindowTest, TabGoesThroughTheToolbarItemsThenThePaneAndSpaceShowsAnItemsPane) {
    auto window = makeWindow(kThreePanes);
    for (auto* pane : panes_) (new QVBoxLayout(pane))->addWidget(new QLineEdit(pane));
    window->showWindow();
    std::vector<QWidget*> items;
    for (auto* action : window->toolBar()->actions()) items.push_back(window->toolBar()->widgetForAction(action));
    // The window opens on pane 0, so going 2, 0, 1 changes the pane at each step; starting with 0
    // would pass even if Space did nothing.
    for (const std::size_t shown : {2U, 0U, 1U}) {
        tapKey(*items[shown], Qt::Key_Space);
        ASSERT_EQ(window->selectedPane(), panes_[shown]);
        const auto stops = tabStops(*window);
        // Three items and the shown pane's line edit make 4; the line edits of the hidden panes
        // must not appear.
        ASSERT_EQ(stops.size(), 4U) << shown;
        EXPECT_EQ(std::vector<QWidget*>(stops.begin(), stops.begin() + 3), items) << shown;
        EXPECT_TRUE(panes_[shown]->isAncestorOf(stops[3])) << shown;
    }
}

struct CloseKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;

    friend void PrintTo(const CloseKey& close, std::ostream* os) { *os << close.name; }
};

class PreferencesWindowCloseKey : public PreferencesWindowTest, public ::testing::WithParamInterface<CloseKey> {};

// The keys that put a settings window away, typed wherever the focus is in the pane.
TEST_P(PreferencesWindowCloseKey, ClosesTheWindow) {
    auto window = makeWindow(kThreePanes);
    window->showWindow();
    tapKey(*panes_[0], GetParam().key, GetParam().modifiers);
    EXPECT_FALSE(window->isVisible());
}

// The row names become part of the test names, which GoogleTest limits to letters, digits and
// underscores, hence CtrlW without a plus sign.
INSTANTIATE_TEST_SUITE_P(Keys, PreferencesWindowCloseKey,
                         ::testing::Values(CloseKey{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                           CloseKey{"CtrlW", Qt::Key_W, Qt::ControlModifier}),
                         [](const ::testing::TestParamInfo<CloseKey>& key) { return std::string(key.param.name); });

TEST_F(PreferencesWindowTest, OtherKeysLeaveTheWindowOpen) {
    auto window = makeWindow(kThreePanes);
    window->showWindow();
    tapKey(*panes_[0], Qt::Key_W);
    tapKey(*panes_[0], Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PreferencesWindowTest, PanesLearnFromShowAndHideEventsWhenTheyComeAndGo) {
    auto window = makeWindow(kThreePanes);
    EXPECT_EQ(panes_[0]->shows, 0) << "nothing is on screen before the window is";
    window->showWindow();
    EXPECT_EQ(panes_[0]->shows, 1);
    EXPECT_EQ(panes_[1]->shows, 0);

    window->selectPane(1);
    EXPECT_EQ(panes_[0]->hides, 1);
    EXPECT_EQ(panes_[1]->shows, 1);

    // Closing hides only the pane on screen: pane 1 goes to one hide, while pane 0, hidden since
    // the switch, stays at one.
    window->close();
    EXPECT_EQ(panes_[1]->hides, 1);
    EXPECT_EQ(panes_[0]->hides, 1);
}

TEST_F(PreferencesWindowTest, ShowingAgainKeepsTheWindowAndThePaneShownLast) {
    auto window = makeWindow(kThreePanes);
    window->showWindow();
    window->selectPane(2);
    window->close();
    EXPECT_FALSE(window->isVisible());

    // The same object is shown again, so close must hide the window and not delete it. Pane 2 then
    // counts 2 shows, one from selectPane and one from reopening, while pane 0 keeps its 1.
    window->showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->selectedPane(), panes_[2]);
    EXPECT_EQ(panes_[2]->shows, 2);
    EXPECT_EQ(panes_[0]->shows, 1);
}

TEST_F(PreferencesWindowTest, TheWindowOwnsItsPanes) {
    auto window = makeWindow(kThreePanes);
    // A QPointer turns null when its object is destroyed. The copies are made before reset, while
    // panes_ still points at living panes.
    std::vector<QPointer<QWidget>> watched(panes_.begin(), panes_.end());
    window.reset();
    for (const auto& pane : watched) EXPECT_TRUE(pane.isNull());
}

TEST_F(PreferencesWindowTest, NeedsAPane) {
    // An empty list is refused in the constructor, so no window comes to exist without a pane to
    // select.
    EXPECT_THROW(PreferencesWindow(std::vector<std::unique_ptr<PreferencePane>>{}), std::invalid_argument);
}

}  // namespace
}  // namespace corvane::shell
