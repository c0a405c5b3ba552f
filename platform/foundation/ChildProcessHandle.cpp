#include "platform/foundation/ChildProcessHandle.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Pidfd.h"
#include "platform/foundation/PosixError.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {
namespace {

int exitStatusOf(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED) return info.si_status;
    return 128 + info.si_status;
}

struct End {
    bool ended = false;
    std::optional<int> exitStatus;  // none when someone else took the child's end
};

// Waits for the child's end, at once (`flags` with WNOHANG) or until it comes.
End reap(int pidfd, int flags) {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    int result = 0;
    do {
        result = ::waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED | flags);
    } while (result < 0 && errno == EINTR);
    // ECHILD: another part of the process waited for it first; it is gone all the same.
    if (result < 0) return {true, std::nullopt};
    if (info.si_pid == 0) return {};
    return {true, exitStatusOf(info)};
}

}  // namespace

ChildProcessHandle ChildProcessHandle::open(pid_t pid) {
    const int descriptor = pidfdOpen(pid);
    if (descriptor < 0) throwPosixError(errno);
    return ChildProcessHandle(pid, descriptor);
}

ChildProcessHandle::ChildProcessHandle(ChildProcessHandle&& other) noexcept
    : pid_(other.pid_),
      descriptor_(std::exchange(other.descriptor_, -1)),
      ended_(other.ended_),
      exitStatus_(std::exchange(other.exitStatus_, std::nullopt)) {}

ChildProcessHandle& ChildProcessHandle::operator=(ChildProcessHandle&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        descriptor_ = std::exchange(other.descriptor_, -1);
        ended_ = other.ended_;
        exitStatus_ = std::exchange(other.exitStatus_, std::nullopt);
    }
    return *this;
}

ChildProcessHandle::~ChildProcessHandle() { release(); }

bool ChildProcessHandle::hasTerminated() {
    if (ended_ || descriptor_ < 0) return true;
    const End end = reap(descriptor_, WNOHANG);
    ended_ = end.ended;
    exitStatus_ = end.exitStatus;
    return ended_;
}

void ChildProcessHandle::waitForTermination() {
    if (ended_ || descriptor_ < 0) return;
    const End end = reap(descriptor_, 0);
    ended_ = end.ended;
    exitStatus_ = end.exitStatus;
}

// A child that ended but was not yet reaped would take the signal without a word, so its
// end is looked for first (and taken).
bool ChildProcessHandle::sendSignal(int signal) {
    if (hasTerminated()) return false;
    return pidfdSendSignal(descriptor_, signal) == 0;
}

// A child that still runs is left to a watcher thread that holds nothing but the
// descriptor; it ends with the child, or with this process.
void ChildProcessHandle::release() noexcept {
    if (descriptor_ < 0) return;
    const int descriptor = std::exchange(descriptor_, -1);
    if (ended_ || reap(descriptor, WNOHANG).ended) {
        ::close(descriptor);
        return;
    }
    try {
        std::thread([descriptor] {
            reap(descriptor, 0);
            ::close(descriptor);
        }).detach();
    } catch (const std::system_error& error) {
        ::close(descriptor);
        Logger::forCategory("Processes").error({"Child ", std::to_string(pid_),
                                                " is left to the system: no thread to wait for it: ",
                                                error.what()});
    }
}

}  // namespace platform
