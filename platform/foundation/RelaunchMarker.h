#pragma once

#include <string_view>

namespace platform {

// The environment variable that tells a new instance it was started by a relaunch, so it
// skips the single-instance channel instead of handing itself back to the instance that is
// about to quit. spawnInstance() sets it to "1".
inline constexpr std::string_view relaunchMarkerName = "CORVANE_RELAUNCHED";

// Whether this process was started by a relaunch: the marker is "1". The marker is removed
// from the environment whatever its value, so that nothing this process starts later
// (a screenshot tool, the next relaunch's own child) inherits it. Call it first thing in
// main(), before any thread exists: changing the environment is not thread-safe.
bool takeRelaunchMarker();

}  // namespace platform
