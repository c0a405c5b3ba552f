/*
 * Copies global shortcuts onto menu items and lets a menu act on them when they are typed into it.
 * The item's shortcut and the typed key both pass through keySequenceOf(), so they are compared in
 * the same notation. An event filter on the menu looks up each key press among the items and
 * triggers the match.
 */
#include "Corvane/shell/tray/KeyEquivalent.h"

#include "platform/hotkeys/ShortcutText.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace corvane::shell {
namespace {

QKeySequence keySequenceOf(const platform::hotkeys::Shortcut& shortcut) {
    return QKeySequence::fromString(QString::fromStdString(platform::hotkeys::displayText(shortcut)));
}

// Watches the menu's own key presses; it goes with the menu.
class KeyEquivalentAnswer final : public QObject {
public:
    KeyEquivalentAnswer(QMenu& menu, platform::desktop::BaseKeysym baseKeysym)
        : QObject(&menu), menu_(menu), baseKeysym_(std::move(baseKeysym)) {
        menu.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &menu_ || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        QAction* item = itemFor(static_cast<const QKeyEvent&>(*event));
        // A press that matches no item goes on to the menu, so its own keyboard navigation keeps
        // working.
        if (item == nullptr) return QObject::eventFilter(watched, event);
        // As a chosen item: the menu is gone (and has said so) before the item acts.
        menu_.hide();
        item->trigger();
        // Stops the menu from handling the same press a second time.
        return true;
    }

private:
    QAction* itemFor(const QKeyEvent& key) const {
        const auto typed = platform::desktop::shortcutForKeyEvent(key, baseKeysym_);
        if (!typed) return nullptr;
        const QKeySequence keys = keySequenceOf(*typed);
        for (QAction* item : menu_.actions()) {
            // The first match in menu order wins, and items inside submenus are not searched.
            // Items without a shortcut are passed over, so an empty sequence can never match.
            if (item->isEnabled() && item->isVisible() && !item->shortcut().isEmpty() && item->shortcut() == keys) {
                return item;
            }
        }
        return nullptr;
    }

    QMenu& menu_;
    platform::desktop::BaseKeysym baseKeysym_;
};

}  // namespace

void bindKeyEquivalent(QAction* item, const platform::hotkeys::GlobalHotkeys& hotkeys,
                       platform::hotkeys::ShortcutName name) {
    if (item == nullptr) return;
    const auto shortcut = hotkeys.shortcut(name);
    // The combination is copied now, so a later change needs another call. An empty sequence
    // clears the one set before.
    item->setShortcut(shortcut ? keySequenceOf(*shortcut) : QKeySequence());
}

void answerKeyEquivalents(QMenu& menu, platform::desktop::BaseKeysym baseKeysym) {
    new KeyEquivalentAnswer(menu, std::move(baseKeysym));
}

}  // namespace corvane::shell
