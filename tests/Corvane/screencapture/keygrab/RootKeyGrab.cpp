// Another X client's shortcut: grabs Ctrl+S on the root window as Corvane's capture-mode
// shortcuts do (xcb_grab_key), prints "grabbed", then "pressed" each time the grab fires.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t kKeysymS = 0x73;

using Reply = std::unique_ptr<void, decltype(&std::free)>;

// Fetches the server's whole keyboard table and returns the lowest keycode that carries the keysym
// in any of its columns. X keycodes start at 8, so 0 is free to mean not found or no reply.
xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (mapping == nullptr) return 0;
    const Reply owner(mapping, &std::free);
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int index = 0; index < count * perKeycode; ++index) {
        // The table is flat, with perKeycode entries in a row for each keycode. With min_keycode 8
        // and 7 entries per keycode, index 217 gives 8 + 31 = 39.
        if (keysyms[index] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + index / perKeycode);
    }
    return 0;
}

}  // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_keycode_t keycode = keycodeOf(connection, kKeysymS);
    // The check waits for the server's verdict, so "grabbed" is printed only once the grab stands.
    // Keycode 0 means any key to X, so that request can succeed; it still counts as a failure
    // below.
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_grab_key_checked(connection, 1, root, XCB_MOD_MASK_CONTROL, keycode,
                                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (keycode == 0 || error != nullptr) {
        std::free(error);
        std::printf("grab failed\n");
        xcb_disconnect(connection);
        return 1;
    }
    std::printf("grabbed\n");
    // Standard output to a pipe is block-buffered, so a reader would wait without this.
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit only marks events sent by another client; the type is in the lower seven.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            std::printf("pressed\n");
            std::fflush(stdout);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
