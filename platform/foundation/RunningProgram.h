#pragma once

#include <filesystem>

namespace platform {

// The executable file of this process, resolved from the kernel's own link, so neither the
// working folder nor PATH nor argv[0] can change it. Throws platform::Error when it cannot
// be read.
std::filesystem::path runningProgramPath();

}  // namespace platform
