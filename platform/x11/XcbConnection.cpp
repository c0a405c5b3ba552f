/*
 * Gives access to the xcb connection Qt already holds and to its root window, so that callers need
 * not open a connection themselves.
 */
#include "platform/x11/XcbConnection.h"

#include <QGuiApplication>

namespace platform::x11 {

xcb_connection_t* qtConnection() {
    if (qGuiApp == nullptr) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

}  // namespace platform::x11
