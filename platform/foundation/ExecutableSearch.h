#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The program `name` as the first executable file of that name in the folders of
// `searchPath`, written as PATH is (folders separated by ':'), or none. Only absolute folders
// are searched: an empty or relative entry would make the result depend on the current
// folder. A name that contains '/' is not a program name and is never found.
std::optional<std::filesystem::path> findExecutable(std::string_view name, std::string_view searchPath);

// The same in the folders of the process's PATH (none when it is unset).
std::optional<std::filesystem::path> findExecutableInPath(std::string_view name);

}  // namespace platform
