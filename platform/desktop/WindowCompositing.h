#pragma once

namespace platform::desktop {

// Whether the desktop blends a window's translucent pixels with what lies beneath it. On X11
// that takes a compositing manager, which owns the selection "_NET_WM_CM_S<screen>"; without
// one a translucent pixel shows as black. Qt's other platforms (Wayland, offscreen) always
// compose. Asked afresh at every call: a compositing manager may start or stop at any time.
// Main thread, with a QGuiApplication.
bool desktopComposesWindows();

}  // namespace platform::desktop
