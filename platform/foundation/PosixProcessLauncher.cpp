#include "platform/foundation/PosixProcessLauncher.h"

#include "platform/foundation/ExecStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/SpawnSettings.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {
namespace {

void throwOnError(int error) {
    if (error != 0) throwPosixError(error);
}

// argv as exec wants it: the program's path first, then the arguments.
std::vector<std::string> argumentVector(const std::filesystem::path& executable,
                                        const std::vector<std::string>& arguments) {
    std::vector<std::string> strings;
    strings.reserve(arguments.size() + 1);
    strings.push_back(executable.string());
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    return strings;
}

int exitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return PosixProcessLauncher::unknownExitStatus;
}

// Waits for this one child only: waiting for any child would take the statuses of children
// that other parts of the process (Qt's own processes among them) are waiting for.
int waitForExit(pid_t child) {
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(child, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        const int error = errno;
        Logger::forCategory("Processes").error(
            {"The end of child ", std::to_string(child), " could not be read: ", std::strerror(error)});
        return PosixProcessLauncher::unknownExitStatus;
    }
    return exitStatusOf(status);
}

// The watcher's whole life: it learns the child's id (none when the spawn failed), waits for
// the child's end and reports it. It owns everything it touches.
void watch(std::future<pid_t> child, ProcessLauncher::ExitHandler onExit) {
    const pid_t pid = child.get();
    if (pid <= 0) return;
    const int exitStatus = waitForExit(pid);
    if (onExit) onExit(exitStatus);
}

// The watcher is started before the child, so that a thread that cannot be had is reported
// as a failed launch instead of leaving a child that nobody reaps.
std::thread startWatcher(std::future<pid_t> child, ProcessLauncher::ExitHandler onExit) {
    try {
        return std::thread(watch, std::move(child), std::move(onExit));
    } catch (const std::system_error& error) {
        throwPosixError(error.code().value());
    }
}

}  // namespace

void PosixProcessLauncher::launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                  ExitHandler onExit) {
    if (!executable.is_absolute()) throwPosixError(EINVAL);
    const SpawnAttributes attributes;
    const SpawnFileActions fileActions;
    const ExecStrings argv(argumentVector(executable, arguments));

    std::promise<pid_t> child;
    std::thread watcher = startWatcher(child.get_future(), std::move(onExit));
    pid_t pid = 0;
    const int error = posix_spawn(&pid, executable.c_str(), fileActions.get(), attributes.get(), argv.get(), environ);
    child.set_value(error == 0 ? pid : 0);
    watcher.detach();
    throwOnError(error);
}

}  // namespace platform
