#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::x11 {

// The xcb connection of the running QGuiApplication, or none when Qt does not run on X11
// (another platform plugin, or no application yet).
xcb_connection_t* qtConnection();

// The root window of the connection's first screen.
xcb_window_t rootWindow(xcb_connection_t* connection);

// xcb hands replies and errors over as malloc'ed blocks.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }  // NOLINT(cppcoreguidelines-no-malloc)
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

}  // namespace platform::x11
