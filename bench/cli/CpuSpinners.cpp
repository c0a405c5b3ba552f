/*
 * Loads the CPUs by starting copies of this same program that do nothing but count. The parent's
 * process id travels on the command line, so that a copy can tell whether its parent is still
 * there; the parent keeps the children's ids to kill and reap them.
 */
#include "CpuSpinners.h"

#include "platform/foundation/RunningProgram.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

extern char** environ;

namespace corvane::bench {

void spinUntilKilled(pid_t parent) {
    // A benchmark that crashes must not leave its spinners behind: they go with it, and one
    // whose parent went before this was set goes at once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) std::_Exit(0);
    // volatile makes every addition a real memory access, so the loop cannot be optimized away.
    volatile std::uint64_t turns = 0;
    while (true) turns = turns + 1;
}

int onlineProcessors() {
    const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which becomes 1.
    return count > 0 ? static_cast<int>(count) : 1;
}

CpuSpinners::CpuSpinners(int count) {
    const std::string program = platform::runningProgramPath().string();
    const std::string spin(kSpinArgument);
    const std::string parent = std::to_string(::getpid());
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(spin.c_str()),
                    const_cast<char*>(parent.c_str()), nullptr};
    for (int index = 0; index < count; ++index) {
        pid_t child = 0;
        const int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
        if (error != 0) {
            // A constructor that throws gets no destructor call, so the children already started
            // are stopped here.
            stop();
            throw std::runtime_error(std::string("a spinning process could not be started: ") + std::strerror(error));
        }
        children_.push_back(child);
    }
}

CpuSpinners::~CpuSpinners() { stop(); }

void CpuSpinners::stop() {
    // All are signalled before the first wait, so none spins on while another is reaped.
    for (const pid_t child : children_) ::kill(child, SIGKILL);
    for (const pid_t child : children_) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace corvane::bench
