#pragma once

#include "platform/hotkeys/KeyDownMonitor.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <bitset>
#include <functional>
#include <memory>
#include <vector>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::x11 {

// The global key-down monitor on X11: XInput2 raw key events on the root window, on Qt's own
// connection and through its native event filter. Raw events carry only the key, so the
// monitor keeps xkbcommon's keyboard state (modifiers, lock keys, layout group) up to date
// from them; that state is all it keeps. Characters come from the current layout. A key-down
// while one of our own windows has the focus is not passed on. Trusted means the X server
// has XInput 2 (with it any client may watch the keyboard). Main thread.
class X11KeyMonitor final : public hotkeys::KeyDownMonitor, private QAbstractNativeEventFilter {
public:
    // Whether a window of this program has the keyboard focus.
    using OwnWindowFocused = std::function<bool()>;

    // On the display of the running QGuiApplication; none when Qt does not run on X11.
    static std::shared_ptr<X11KeyMonitor> make();

    X11KeyMonitor(xcb_connection_t* connection, xcb_window_t root, OwnWindowFocused ownWindowFocused);
    ~X11KeyMonitor() override;
    X11KeyMonitor(const X11KeyMonitor&) = delete;
    X11KeyMonitor& operator=(const X11KeyMonitor&) = delete;

    bool isTrusted() const override { return xinputOpcode_ != 0; }
    void addKeyDownMonitor(Handler handler) override;

private:
    struct Deleter {
        void operator()(xkb_context* context) const;
        void operator()(xkb_keymap* keymap) const;
        void operator()(xkb_state* state) const;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void handleRawKey(std::uint32_t keycode, bool pressed, bool repeated);
    void track(std::uint32_t keycode, bool pressed);
    hotkeys::KeyDownEvent describe(std::uint32_t keycode) const;
    void loadKeymap();
    void selectRawKeys();

    xcb_connection_t* connection_;
    xcb_window_t root_;
    OwnWindowFocused ownWindowFocused_;
    std::uint8_t xinputOpcode_ = 0;
    std::uint8_t xkbFirstEvent_ = 0;
    std::unique_ptr<xkb_context, Deleter> context_;
    std::unique_ptr<xkb_keymap, Deleter> keymap_;
    std::unique_ptr<xkb_state, Deleter> state_;
    std::vector<Handler> handlers_;
    // X keycodes are 8 to 255.
    std::bitset<256> keysDown_;
};

}  // namespace platform::x11
