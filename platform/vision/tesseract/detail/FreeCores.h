#pragma once

#include <cstddef>

namespace platform::vision {

// How many cores this process may run on: those the machine has, fewer when the process
// is bound to some of them (taskset, a container's CPU set). At least one.
std::size_t freeCores();

}  // namespace platform::vision
