/*
 * Sets up XKB for a connection and recognises its keyboard-change events. The event code is
 * assigned by the server at run time, so it is returned from the setup and passed back in for each
 * event; 0 stands for no XKB and makes the check answer false.
 */
#include "platform/x11/XkbEvents.h"

#include "platform/x11/XcbConnection.h"

// The XKB protocol header names a field "explicit", a C++ keyword.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wkeyword-macro"
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#pragma GCC diagnostic pop

namespace platform::x11 {

std::uint8_t enableDetectableAutoRepeat(xcb_connection_t* connection) {
    const auto* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (extension == nullptr || extension->present == 0) return 0;
    // The server expects this version exchange before a client's other XKB requests.
    const XcbReply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || use->supported == 0) return 0;
    const XcbReply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr));
    return extension->first_event;
}

bool isKeyboardMappingChange(const xcb_generic_event_t* event, std::uint8_t xkbFirstEvent) {
    if (xkbFirstEvent == 0 || (event->response_type & 0x7f) != xkbFirstEvent) return false;
    // XKB events share one event code and carry their subtype at the same offset, so this struct
    // can read it from each of them.
    const auto xkbType = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event)->xkbType;
    return xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
}

}  // namespace platform::x11
