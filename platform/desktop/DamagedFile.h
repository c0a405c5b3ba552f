#pragma once

#include "platform/foundation/Clock.h"

#include <filesystem>

namespace platform::desktop {

// Moves a file that could not be read whole out of the way, byte for byte as it is: it is
// renamed, in its own folder, to "<name>.damaged-<UTC time>", as in
// "app.conf.damaged-20261217T091500Z", with "-2", "-3"... added when that name is taken.
// Nothing is ever replaced. Returns the new path; throws the POSIX error when the file
// cannot be moved.
std::filesystem::path moveDamagedFileAside(const std::filesystem::path& file, Date now);

}  // namespace platform::desktop
