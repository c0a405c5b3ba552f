#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace platform::x11 {

// Asks the server for detectable auto-repeat on `connection` (a held key then repeats its
// press without the releases in between) and returns XKB's first event code, 0 without XKB.
std::uint8_t enableDetectableAutoRepeat(xcb_connection_t* connection);

// Whether `event` is XKB's report of a new keyboard or a changed key mapping. Qt asks for
// these reports on its connection; ours come with them.
bool isKeyboardMappingChange(const xcb_generic_event_t* event, std::uint8_t xkbFirstEvent);

}  // namespace platform::x11
