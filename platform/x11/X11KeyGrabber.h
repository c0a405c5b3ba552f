#pragma once

#include "platform/hotkeys/KeyGrabber.h"
#include "platform/x11/ModifierMasks.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::x11 {

// Global shortcuts on X11: passive key grabs on the root window, one for each key that gives
// the keysym and each Caps Lock / Num Lock combination, on Qt's own connection; the grabbed
// presses and releases come back through Qt's native event filter, and every other event
// goes on to Qt. With XKB's detectable auto-repeat a held key sends presses without
// releases in between, which the component counts as one key-down. When the keyboard mapping
// changes, every combination is grabbed again on the keys that give it now. Main thread.
class X11KeyGrabber final : public hotkeys::KeyGrabber, private QAbstractNativeEventFilter {
public:
    // On the display of the running QGuiApplication; none when Qt does not run on X11.
    static std::shared_ptr<X11KeyGrabber> make();

    X11KeyGrabber(xcb_connection_t* connection, xcb_window_t root);
    // Gives every grab back.
    ~X11KeyGrabber() override;
    X11KeyGrabber(const X11KeyGrabber&) = delete;
    X11KeyGrabber& operator=(const X11KeyGrabber&) = delete;

    std::optional<hotkeys::GrabError> grab(const hotkeys::Shortcut& shortcut) override;
    std::optional<hotkeys::GrabError> ungrab(const hotkeys::Shortcut& shortcut) override;
    void setKeyHandler(KeyHandler handler) override;

    // The keysym a key gives without modifiers, for recording a combination; none for a key
    // that gives none.
    std::optional<std::uint32_t> baseKeysym(std::uint32_t keycode) const;

private:
    struct KeySymbolsDeleter {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };
    // The keys one combination is grabbed on.
    struct Grab {
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t state = 0;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool handleKey(const xcb_key_press_event_t& event, bool pressed);
    void readKeyboardMapping();
    void grabAgainAfterMappingChange();
    std::optional<hotkeys::GrabError> grabKeys(const Grab& grab);
    void ungrabKeys(const Grab& grab);
    Grab keysFor(const hotkeys::Shortcut& shortcut) const;

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::uint8_t xkbFirstEvent_ = 0;
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter> symbols_;
    ModifierMasks masks_;
    std::map<hotkeys::Shortcut, Grab> grabs_;
    // The combination each key down at present was pressed for, so that its release is
    // reported for it whatever modifiers were let go first.
    std::map<xcb_keycode_t, hotkeys::Shortcut> pressed_;
    KeyHandler handler_;
};

}  // namespace platform::x11
