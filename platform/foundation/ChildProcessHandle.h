#pragma once

#include <optional>
#include <sys/types.h>

namespace platform {

// A child process of this one, held through a pidfd: the descriptor names that very
// process, so a signal sent through it can never reach another process that reused the
// id after the child ended. The holder also reaps the child: once it has ended, it is
// waited for through the descriptor, and a handle that goes while the child still runs
// passes the descriptor to a thread of its own that waits for the end, so no child is
// ever left a zombie. Only this child is ever waited for, never "any child".
//
// Move-only. Not thread-safe: one owner calls it, usually the main thread.
class ChildProcessHandle {
public:
    // Takes over `pidfd`, opened for `pid`, a child of this process that nobody else waits for.
    ChildProcessHandle(pid_t pid, int pidfd) : pid_(pid), descriptor_(pidfd) {}

    // Opens a pidfd for the child `pid`. Throws the POSIX error of pidfd_open.
    static ChildProcessHandle open(pid_t pid);

    ChildProcessHandle(ChildProcessHandle&& other) noexcept;
    ChildProcessHandle& operator=(ChildProcessHandle&& other) noexcept;
    ChildProcessHandle(const ChildProcessHandle&) = delete;
    ChildProcessHandle& operator=(const ChildProcessHandle&) = delete;
    ~ChildProcessHandle();

    pid_t pid() const { return pid_; }

    // The pidfd, for poll(): it turns readable once the child has ended. Stays the handle's.
    int descriptor() const { return descriptor_; }

    // Whether the child has ended. Never blocks; the first call that sees the end reaps
    // the child and keeps its exit status.
    bool hasTerminated();

    // Blocks until the child has ended and reaps it.
    void waitForTermination();

    // The exit status once the child has been seen to end: its exit code, or 128 plus the
    // signal that ended it. None while it runs, or when another part of the process waited
    // for it first.
    std::optional<int> exitStatus() const { return exitStatus_; }

    // Sends `signal` through the pidfd. Returns false when the child has ended (it is then
    // reaped, as by hasTerminated) or the signal could not be sent.
    bool sendSignal(int signal);

private:
    void release() noexcept;

    pid_t pid_;
    int descriptor_;
    bool ended_ = false;
    std::optional<int> exitStatus_;
};

}  // namespace platform
