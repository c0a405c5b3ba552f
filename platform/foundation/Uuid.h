#pragma once

#include <string>

namespace platform {

// A fresh random (version 4) UUID in upper-case hexadecimal, 8-4-4-4-12.
std::string makeUUIDString();

}  // namespace platform
