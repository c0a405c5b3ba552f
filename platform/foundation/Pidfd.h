#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>

namespace platform {

// The pidfd system calls. Debian 12's glibc (2.36) declares pidfd_open and
// pidfd_send_signal in <sys/pidfd.h> without C linkage, so C++ cannot link against those
// declarations; the calls are made directly. Both return -1 with errno set on failure.

// A descriptor for process `pid`, close-on-exec.
inline int pidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0U)); }

inline int pidfdSendSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, static_cast<siginfo_t*>(nullptr), 0U));
}

}  // namespace platform
