#pragma once

#include <filesystem>

namespace platform {

// The user's standard folders, following the XDG base-directory rules: a relative value
// of XDG_CACHE_HOME or XDG_DATA_HOME is ignored. Nothing is created. A home folder that
// cannot be found is thrown as an Error.
namespace Folders {
std::filesystem::path userCaches();              // $XDG_CACHE_HOME or ~/.cache
std::filesystem::path userApplicationSupport();  // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path userConfiguration();       // $XDG_CONFIG_HOME or ~/.config
}  // namespace Folders

}  // namespace platform
