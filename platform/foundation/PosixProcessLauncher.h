#pragma once

#include "platform/foundation/ProcessLauncher.h"

namespace platform {

// Starts children with posix_spawn: the parent's environment, no inherited descriptor beyond
// standard input, output and error, and the default signal mask and dispositions, so a child
// is never born deaf to the signals that would stop it. Every child is watched by a thread of
// its own that holds only the child's id and its handler, never the launcher: the launcher may
// go away while its children still run, and a child that outlives the process is simply left
// to the system.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    // The exit status reported when the child's end cannot be read (another part of the
    // process reaped it first): a failure, as a shell reports a command it could not run.
    static constexpr int unknownExitStatus = 255;

    void launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                ExitHandler onExit) override;
    void launchReadingOutput(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                             LineHandler onLine, ExitHandler onExit) override;
};

}  // namespace platform
