#pragma once

#include "platform/foundation/ChildProcessHandle.h"

#include <filesystem>

namespace platform {

// Starts `executable` (an absolute path) as a new instance of this program, for a relaunch:
// no arguments; this process's environment with the relaunch marker set to "1" (see
// RelaunchMarker.h); a session of its own, so that the old instance's terminal, process
// group or session leader ending does not take the new one with it; no signal blocked and
// every signal at its default action; only standard input, output and error inherited.
// Returns once it runs. Throws the POSIX error of a failed start (EINVAL for a relative
// path); nothing is left running then.
ChildProcessHandle spawnInstance(const std::filesystem::path& executable);

}  // namespace platform
