#pragma once

#include <filesystem>

namespace platform {

// The executable file of this process, resolved from the kernel's own link, so neither the
// working folder nor PATH nor argv[0] can change it. Once an upgrade has replaced that file
// while the process runs, the path is where the program now installed is, so a relaunch
// starts the new one. Throws platform::Error when the link cannot be read.
std::filesystem::path runningProgramPath();

}  // namespace platform
