/*
 * Compares the marker with "1" before unsetting it, because the pointer from getenv may not
 * outlive the variable.
 */
#include "platform/foundation/RelaunchMarker.h"

#include <cstdlib>
#include <string>

namespace platform {

bool takeRelaunchMarker() {
    const std::string name(relaunchMarkerName);
    const char* value = std::getenv(name.c_str());
    const bool relaunched = value != nullptr && std::string_view(value) == "1";
    ::unsetenv(name.c_str());
    return relaunched;
}

}  // namespace platform
