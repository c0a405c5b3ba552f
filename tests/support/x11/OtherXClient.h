#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace corvane::test {

// Another program on the display: a connection of its own that can hold a key combination,
// own a window with the keyboard focus, and own a selection. Everything it holds goes with it.
class OtherXClient {
public:
    OtherXClient();
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    // Grabs keycode `keycode` with the X modifier bits `state` on the root window; false when
    // the server refused.
    bool grabKey(std::uint8_t keycode, std::uint16_t state);

    // Maps a window and gives it the keyboard focus; returns once the server has done both.
    void showFocusedWindow();

    // Becomes the owner of the selection `name` (a compositing manager owns
    // "_NET_WM_CM_S0"); returns once the server has done it.
    void ownSelection(const std::string& name);

    // The keycode of `keysym` in the present mapping, 0 when there is none.
    std::uint8_t keycodeOf(std::uint32_t keysym);

private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace corvane::test
