#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts programs as child processes: the executable named by an absolute path, its own
// argument list, no shell and no search of PATH. Any thread.
class ProcessLauncher {
public:
    // The child's exit status: its exit code, or 128 plus the signal that ended it.
    using ExitHandler = std::function<void(int exitStatus)>;
    // One line the child wrote to its standard output, without its line feed.
    using LineHandler = std::function<void(std::string_view line)>;

    virtual ~ProcessLauncher() = default;

    // Starts `executable` with `arguments` (not counting the program name) and returns once
    // it runs. `onExit` runs once, on a thread of the launcher's, when the child has ended;
    // an empty handler just lets the child be reaped. Throws platform::Error (the POSIX
    // domain) when the child cannot be started; `onExit` then never runs.
    virtual void launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                        ExitHandler onExit) = 0;

    // As launch(), with the child's standard output on a pipe the launcher reads: `onLine`
    // runs for every line the child writes (a last one without a line feed too), in order,
    // on the thread that runs `onExit` and before it. Everything the child wrote before it
    // ended is read; a process the child started that keeps the output open does not hold
    // the exit report back, and what it writes after the child has ended goes unread.
    virtual void launchReadingOutput(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                     LineHandler onLine, ExitHandler onExit) = 0;
};

}  // namespace platform
