#include "platform/foundation/PosixProcessLauncher.h"

#include "platform/foundation/ExecStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Pidfd.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/SpawnSettings.h"
#include "platform/foundation/UniqueDescriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <future>
#include <string_view>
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

// Hands the child's output on line by line as it arrives.
class LineSplitter {
public:
    explicit LineSplitter(ProcessLauncher::LineHandler onLine) : onLine_(std::move(onLine)) {}

    void add(std::string_view bytes) {
        pending_.append(bytes);
        std::size_t start = 0;
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
            if (onLine_) onLine_(std::string_view(pending_).substr(start, end - start));
            start = end + 1;
        }
        pending_.erase(0, start);
    }

    // The output has ended: a last line without its line feed still counts.
    void finish() {
        if (!pending_.empty() && onLine_) onLine_(pending_);
        pending_.clear();
    }

private:
    ProcessLauncher::LineHandler onLine_;
    std::string pending_;
};

// Reads once; false at the end of the output, on an error, and when nothing is waiting in
// a descriptor that does not block.
bool readSome(int output, LineSplitter& lines) {
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    do {
        count = ::read(output, buffer.data(), buffer.size());
    } while (count < 0 && errno == EINTR);
    if (count <= 0) return false;
    lines.add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    return true;
}

// Reads the child's output until the child has ended, then what it left in the pipe. The
// end of the output cannot be waited for alone: a process the child started (and left
// running) may hold the output open long after the child is gone.
void readOutputUntilExit(pid_t child, int output, LineSplitter& lines) {
    const UniqueDescriptor process(pidfdOpen(child));
    if (!process.isOpen()) {
        // No process descriptor (a kernel before 5.3): the end of the output has to do.
        while (readSome(output, lines)) {
        }
        return;
    }
    std::array<pollfd, 2> watched{pollfd{output, POLLIN, 0}, pollfd{process.get(), POLLIN, 0}};
    while (true) {
        const int ready = ::poll(watched.data(), watched.size(), -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || watched[1].revents != 0) break;
        if (watched[0].revents != 0 && !readSome(output, lines)) return;
    }
    // The child has ended: whatever it wrote is in the pipe now, and nothing more needs waiting for.
    const int flags = ::fcntl(output, F_GETFL);
    if (flags < 0 || ::fcntl(output, F_SETFL, flags | O_NONBLOCK) < 0) return;
    while (readSome(output, lines)) {
    }
}

// The watcher's whole life: it learns the child's id (none when the spawn failed), reads the
// child's output when it has it, waits for the child's end and reports it. It owns
// everything it touches.
void watch(std::future<pid_t> child, UniqueDescriptor output, ProcessLauncher::LineHandler onLine,
           ProcessLauncher::ExitHandler onExit) {
    const pid_t pid = child.get();
    if (pid <= 0) return;
    if (output.isOpen()) {
        LineSplitter lines(std::move(onLine));
        readOutputUntilExit(pid, output.get(), lines);
        output.reset();
        lines.finish();
    }
    const int exitStatus = waitForExit(pid);
    if (onExit) onExit(exitStatus);
}

// The watcher is started before the child, so that a thread that cannot be had is reported
// as a failed launch instead of leaving a child that nobody reaps.
std::thread startWatcher(std::future<pid_t> child, UniqueDescriptor output, ProcessLauncher::LineHandler onLine,
                         ProcessLauncher::ExitHandler onExit) {
    try {
        return std::thread(watch, std::move(child), std::move(output), std::move(onLine), std::move(onExit));
    } catch (const std::system_error& error) {
        throwPosixError(error.code().value());
    }
}

// Starts the child, with its standard output on a pipe to the watcher when `readsOutput`.
void spawnWatched(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                  bool readsOutput, ProcessLauncher::LineHandler onLine, ProcessLauncher::ExitHandler onExit) {
    if (!executable.is_absolute()) throwPosixError(EINVAL);
    UniqueDescriptor readEnd;
    UniqueDescriptor writeEnd;
    if (readsOutput) {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) throwPosixError(errno);
        readEnd = UniqueDescriptor(ends[0]);
        writeEnd = UniqueDescriptor(ends[1]);
    }
    const SpawnAttributes attributes;
    const SpawnFileActions fileActions(writeEnd.get());
    const ExecStrings argv(argumentVector(executable, arguments));

    std::promise<pid_t> child;
    std::thread watcher = startWatcher(child.get_future(), std::move(readEnd), std::move(onLine), std::move(onExit));
    pid_t pid = 0;
    const int error = posix_spawn(&pid, executable.c_str(), fileActions.get(), attributes.get(), argv.get(), environ);
    // The child has its own copy; the output ends once the child and what it started are done with theirs.
    writeEnd.reset();
    child.set_value(error == 0 ? pid : 0);
    watcher.detach();
    throwOnError(error);
}

}  // namespace

void PosixProcessLauncher::launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                  ExitHandler onExit) {
    spawnWatched(executable, arguments, false, {}, std::move(onExit));
}

void PosixProcessLauncher::launchReadingOutput(const std::filesystem::path& executable,
                                               const std::vector<std::string>& arguments, LineHandler onLine,
                                               ExitHandler onExit) {
    spawnWatched(executable, arguments, true, std::move(onLine), std::move(onExit));
}

}  // namespace platform
