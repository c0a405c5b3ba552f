#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts programs as child processes: the executable named by an absolute path, its own
// argument list, no shell and no search of PATH. Any thread.
class ProcessLauncher {
public:
    // The child's exit status: its exit code, or 128 plus the signal that ended it.
    using ExitHandler = std::function<void(int exitStatus)>;

    virtual ~ProcessLauncher() = default;

    // Starts `executable` with `arguments` (not counting the program name) and returns once
    // it runs. `onExit` runs once, on a thread of the launcher's, when the child has ended;
    // an empty handler just lets the child be reaped. Throws platform::Error (the POSIX
    // domain) when the child cannot be started; `onExit` then never runs.
    virtual void launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                        ExitHandler onExit) = 0;
};

}  // namespace platform
