#include "platform/hotkeys/HotkeyCenter.h"

#include "platform/foundation/Log.h"
#include "platform/hotkeys/ShortcutText.h"

namespace platform::hotkeys {
namespace {

const Logger& logger() {
    static const Logger log = Logger::forCategory("hotkeys");
    return log;
}

}  // namespace

const char* describe(GrabError error) {
    switch (error) {
        case GrabError::taken:
            return "another program holds it";
        case GrabError::noKey:
            return "no key of this keyboard gives it";
        case GrabError::failed:
            return "the display refused it";
    }
    return "unknown";
}

HotkeyCenter::HotkeyCenter(std::shared_ptr<ShortcutStore> store, std::shared_ptr<KeyGrabber> grabber)
    : store_(std::move(store)), grabber_(std::move(grabber)) {
    grabber_->setKeyHandler([this](const Shortcut& shortcut, KeyTransition transition) { handleKey(shortcut, transition); });
}

HotkeyCenter::~HotkeyCenter() {
    grabber_->setKeyHandler(nullptr);
    for (const auto& [shortcut, count] : holders_) grabber_->ungrab(shortcut);
}

std::string HotkeyCenter::storageKey(ShortcutName name) {
    return "KeyboardShortcuts_" + std::string(name.rawValue());
}

void HotkeyCenter::setDefaultShortcut(ShortcutName name, std::optional<Shortcut> shortcut) {
    entry(name);
    if (store_->text(storageKey(name))) return;
    setShortcut(name, shortcut);
}

std::optional<Shortcut> HotkeyCenter::shortcut(ShortcutName name) const {
    const auto text = store_->text(storageKey(name));
    if (!text || text->empty()) return std::nullopt;
    return parseStorageText(*text);
}

void HotkeyCenter::setShortcut(ShortcutName name, std::optional<Shortcut> shortcut) {
    const auto text = shortcut ? storageText(*shortcut) : std::string();
    const bool changed = store_->text(storageKey(name)) != text;
    store_->setText(storageKey(name), text);
    refresh(name);
    if (changed) notifyObservers(name);
}

std::shared_ptr<const void> HotkeyCenter::observeShortcuts(ShortcutObserver observer) {
    std::erase_if(observers_, [](const auto& slot) { return !slot->active; });
    auto slot = std::make_shared<ObserverSlot>(ObserverSlot{std::move(observer)});
    observers_.push_back(slot);
    // The token switches the slot off rather than owning the observer: an observer that drops
    // its own token is not called again, yet stays whole until its running call returns.
    return {slot.get(), [slot](const void*) { slot->active = false; }};
}

// The list is copied first, and each slot checked again just before it runs: one that runs
// earlier may add observers, drop the token of one that comes later, or change a
// combination itself.
void HotkeyCenter::notifyObservers(ShortcutName name) {
    const auto observers = observers_;
    for (const auto& slot : observers) {
        if (slot->active) slot->observer(name);
    }
}

void HotkeyCenter::onKeyDown(ShortcutName name, Handler handler) {
    entry(name).keyDown.push_back(std::move(handler));
    refresh(name, Retry::no);
}

void HotkeyCenter::onKeyUp(ShortcutName name, Handler handler) {
    entry(name).keyUp.push_back(std::move(handler));
    refresh(name, Retry::no);
}

void HotkeyCenter::enable(std::span<const ShortcutName> names) {
    for (const auto name : names) {
        entry(name).disabled = false;
        refresh(name);
    }
}

void HotkeyCenter::disable(std::span<const ShortcutName> names) {
    for (const auto name : names) {
        entry(name).disabled = true;
        refresh(name, Retry::no);
    }
}

bool HotkeyCenter::isEnabled(ShortcutName name) const {
    const auto* found = find(name);
    return found == nullptr || !found->disabled;
}

void HotkeyCenter::setEnabled(bool enabled) {
    enabled_ = enabled;
    refreshAll();
}

bool HotkeyCenter::isEnabled() const { return enabled_; }

bool HotkeyCenter::isLive(ShortcutName name) const {
    const auto* found = find(name);
    return enabled_ && found != nullptr && !found->disabled && (!found->keyDown.empty() || !found->keyUp.empty()) &&
           shortcut(name).has_value();
}

std::optional<GrabError> HotkeyCenter::grabFailure(ShortcutName name) const {
    const auto* found = find(name);
    return found != nullptr && isLive(name) ? found->failure : std::nullopt;
}

std::optional<ShortcutName> HotkeyCenter::nameUsing(const Shortcut& wanted, std::optional<ShortcutName> except) const {
    for (const auto& [name, unused] : entries_) {
        if (name != except && shortcut(name) == wanted) return name;
    }
    return std::nullopt;
}

HotkeyCenter::Entry& HotkeyCenter::entry(ShortcutName name) { return entries_[name]; }

const HotkeyCenter::Entry* HotkeyCenter::find(ShortcutName name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

// Brings what the grabber holds for `name` in line with whether the name is live. A grab
// that was refused is tried again when the name is switched on or given a combination (a
// capture-mode key is switched on at every selection, so a combination another program gave
// up in the meantime comes back), not when another handler is added.
void HotkeyCenter::refresh(ShortcutName name, Retry retry) {
    auto& state = entry(name);
    const auto wanted = isLive(name) ? shortcut(name) : std::nullopt;
    if (state.held == wanted && wanted) return;
    if (retry == Retry::no && !state.held && wanted && state.refused == wanted) return;
    if (state.held) release(*state.held);
    state.held.reset();
    state.refused.reset();
    state.failure.reset();
    if (!wanted) return;
    if (auto& count = holders_[*wanted]; count > 0) {
        ++count;
        state.held = wanted;
        return;
    }
    if (const auto error = grabber_->grab(*wanted)) {
        holders_.erase(*wanted);
        state.refused = wanted;
        state.failure = error;
        logger().error({"Global shortcut ", std::string(name.rawValue()), " (", storageText(*wanted),
                        ") is not available: ", describe(*error)});
        return;
    }
    holders_[*wanted] = 1;
    state.held = wanted;
}

void HotkeyCenter::refreshAll() {
    for (auto& [name, unused] : entries_) refresh(name);
}

void HotkeyCenter::release(const Shortcut& shortcut) {
    const auto found = holders_.find(shortcut);
    if (found == holders_.end() || --found->second > 0) return;
    holders_.erase(found);
    down_.erase(shortcut);
    if (const auto error = grabber_->ungrab(shortcut)) {
        logger().error({"Global shortcut ", storageText(shortcut), " was not given back: ", describe(*error)});
    }
}

std::vector<GlobalHotkeys::Handler> HotkeyCenter::handlersHolding(const Shortcut& shortcut,
                                                                  std::vector<Handler> Entry::*handlers) const {
    std::vector<Handler> result;
    for (const auto& [name, state] : entries_) {
        if (state.held == shortcut) result.insert(result.end(), (state.*handlers).begin(), (state.*handlers).end());
    }
    return result;
}

// The handlers are copied before any runs: a handler may switch names on or off, or
// register more handlers.
void HotkeyCenter::handleKey(const Shortcut& shortcut, KeyTransition transition) {
    if (transition == KeyTransition::pressed) {
        if (!down_.insert(shortcut).second) return;
        for (const auto& handler : handlersHolding(shortcut, &Entry::keyDown)) handler();
        return;
    }
    if (down_.erase(shortcut) == 0) return;
    for (const auto& handler : handlersHolding(shortcut, &Entry::keyUp)) handler();
}

}  // namespace platform::hotkeys
