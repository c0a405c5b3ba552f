/*
 * Holds a separate xcb connection through which a test can compete with the program under test for
 * keys, focus and selections. xcb only queues most requests, so each method that changes something
 * on the server ends with a round trip, and the caller can rely on the effect at once. Windows are
 * not destroyed one by one: the server drops them when the destructor disconnects.
 */
#include "tests/support/x11/OtherXClient.h"

#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace corvane::test {
namespace {

// Replies and errors from xcb are malloc'ed blocks that the caller must release with free.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }  // NOLINT(cppcoreguidelines-no-malloc)
};

}  // namespace

OtherXClient::OtherXClient() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_) != 0) {
        // xcb_connect returns an object even on failure, and the destructor does not run when a
        // constructor throws, so it is released here.
        xcb_disconnect(connection_);
        throw std::runtime_error("no X display for the other client");
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

OtherXClient::~OtherXClient() { xcb_disconnect(connection_); }

bool OtherXClient::grabKey(std::uint8_t keycode, std::uint16_t state) {
    // The checked request is waited for; no error means the grab holds. A combination another
    // client has already grabbed comes back as an access error.
    const std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(
        connection_,
        xcb_grab_key_checked(connection_, 0, root_, state, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    return !error;
}

void OtherXClient::showFocusedWindow() {
    const auto window = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(connection_, window);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // The server handles one connection's requests in order, so this reply, itself of no interest,
    // shows that the window is mapped and the focus request processed.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // NOLINT
}

void OtherXClient::ownSelection(const std::string& name) {
    // The 0 asks the server to create the atom if no client has used the name yet.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom) throw std::runtime_error("no atom for " + name);
    const auto window = xcb_generate_id(connection_);
    // A selection needs a window as its owner; this one is never mapped, so nothing appears on
    // screen.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection_, window, atom->atom, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));  // NOLINT
}

std::uint8_t OtherXClient::keycodeOf(std::uint32_t keysym) {
    auto* symbols = xcb_key_symbols_alloc(connection_);
    const std::unique_ptr<xcb_keycode_t, FreeDeleter> keycodes(xcb_key_symbols_get_keycode(symbols, keysym));
    xcb_key_symbols_free(symbols);
    // The list ends with XCB_NO_SYMBOL, so a first entry equal to it means no key; of several
    // keycodes the first is taken.
    return keycodes && *keycodes != XCB_NO_SYMBOL ? *keycodes : 0;
}

}  // namespace corvane::test
