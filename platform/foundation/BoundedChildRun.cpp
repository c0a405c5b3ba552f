/*
 * Runs one child process under a time limit, an output limit and a stop token. The input is
 * written to a sealed memory file and the output comes back through a pipe, while one poll loop
 * watches the stop event, the child's pidfd and the pipe together. The loop's breaks lead to one
 * shared kill and reap, which sends nothing to a child that has already ended.
 */
#include "platform/foundation/BoundedChildRun.h"

#include "platform/foundation/CancellationError.h"
#include "platform/foundation/ChildProcessHandle.h"
#include "platform/foundation/ExecStrings.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/SpawnSettings.h"
#include "platform/foundation/UniqueDescriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Takes ownership of a descriptor fresh from a system call; errno must still be that call's, so
// nothing may run in between.
UniqueDescriptor checked(int descriptor) {
    if (descriptor < 0) throwPosixError(errno);
    return UniqueDescriptor(descriptor);
}

// The input as a file of its own in memory, at its start, sealed so nobody changes it while
// the child reads.
UniqueDescriptor sealedInput(std::span<const std::uint8_t> input) {
    auto file = checked(::memfd_create("corvane-child-input", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    std::size_t written = 0;
    // A write can be interrupted or take only a part, so each round goes on from `written`. Empty
    // input skips the loop and leaves an empty file.
    while (written < input.size()) {
        const ssize_t count = ::write(file.get(), input.data() + written, input.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throwPosixError(errno);
        written += static_cast<std::size_t>(count);
    }
    // Writing left the offset at the end; a reader sharing it would meet the end of the file at
    // once.
    if (::lseek(file.get(), 0, SEEK_SET) < 0) throwPosixError(errno);
    // Sealing comes after the last write because F_SEAL_WRITE would refuse it; F_SEAL_SEAL bars
    // later changes to the seals.
    if (::fcntl(file.get(), F_ADD_SEALS, F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) < 0) {
        throwPosixError(errno);
    }
    return file;
}

ChildProcessHandle spawn(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                         int input, int output) {
    // A relative path would depend on the current directory, so it is refused before anything
    // starts.
    if (!executable.is_absolute()) throwPosixError(EINVAL);
    std::vector<std::string> strings{executable.string()};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    const ExecStrings argv(std::move(strings));
    const SpawnAttributes attributes;
    const SpawnFileActions fileActions(output, input);
    pid_t pid = 0;
    // posix_spawn returns its error number rather than setting errno, so the returned value is
    // thrown.
    if (const int error = posix_spawn(&pid, executable.c_str(), fileActions.get(), attributes.get(), argv.get(),
                                      environ);
        error != 0) {
        throwPosixError(error);
    }
    try {
        return ChildProcessHandle::open(pid);
    } catch (...) {
        // Without a pidfd the child cannot be watched; it must not run on unwatched.
        ::kill(pid, SIGKILL);
        // No handle exists to reap the child here, so without this wait it would stay a zombie.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        throw;
    }
}

enum class Read { some, nothingYet, end };

// Reads what is waiting; an error ends the output like its end.
Read readSome(int output, std::vector<std::uint8_t>& into) {
    std::array<std::uint8_t, 64 * 1024> buffer{};
    ssize_t count = 0;
    do {
        count = ::read(output, buffer.data(), buffer.size());
    } while (count < 0 && errno == EINTR);
    // The pipe is empty but someone still holds its write end; a read of 0 bytes means that the
    // last writer is gone.
    if (count < 0 && errno == EAGAIN) return Read::nothingYet;
    if (count <= 0) return Read::end;
    into.insert(into.end(), buffer.begin(), buffer.begin() + count);
    return Read::some;
}

// sendSignal reaps a child that has already ended and sends nothing; the wait then returns at
// once.
void killAndReap(ChildProcessHandle& child) {
    child.sendSignal(SIGKILL);
    child.waitForTermination();
}

// Wakes the wait when the stop token is stopped.
class StopSignal {
public:
    // The callback runs on the thread that requests the stop, or right here if the token is
    // already stopped. Nobody reads the event, so it stays readable once written.
    explicit StopSignal(const std::stop_token& stopToken)
        : event_(checked(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))),
          callback_(stopToken, [descriptor = event_.get()] {
              const std::uint64_t one = 1;
              [[maybe_unused]] const ssize_t ignored = ::write(descriptor, &one, sizeof one);
          }) {}

    int descriptor() const { return event_.get(); }

private:
    UniqueDescriptor event_;
    // Declared after event_ so that it is destroyed first: unregistering waits for a callback
    // running on another thread, which still needs the descriptor open.
    std::stop_callback<std::function<void()>> callback_;
};

int millisecondsUntil(Clock::time_point deadline) {
    // Rounded up so that the last fraction of a millisecond is slept rather than spun away: 0.4 ms
    // left gives 1, a passed deadline 0. A wait cut to 60 seconds just makes the caller's loop
    // poll again.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 60'000));
}

}  // namespace

BoundedChildRun runBoundedChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                std::span<const std::uint8_t> input, const ChildRunLimits& limits,
                                const std::stop_token& stopToken) {
    checkCancellation(stopToken);
    const Clock::time_point deadline = Clock::now() + limits.time;
    const UniqueDescriptor inputFile = sealedInput(input);
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) throwPosixError(errno);
    UniqueDescriptor output(ends[0]);
    UniqueDescriptor writeEnd(ends[1]);
    // The child's end of the pipe blocks: a child writing faster than we read waits for us.
    if (::fcntl(writeEnd.get(), F_SETFL, 0) < 0) throwPosixError(errno);
    const StopSignal stop(stopToken);

    ChildProcessHandle child = spawn(executable, arguments, inputFile.get(), writeEnd.get());
    // While this process kept a write end open, the pipe would never report its end.
    writeEnd.reset();
    BoundedChildRun run;
    for (;;) {
        // poll ignores a negative descriptor, so a closed output cannot keep waking the loop.
        std::array<pollfd, 3> watched{pollfd{stop.descriptor(), POLLIN, 0}, pollfd{child.descriptor(), POLLIN, 0},
                                      pollfd{output.isOpen() ? output.get() : -1, POLLIN, 0}};
        const int ready = ::poll(watched.data(), watched.size(), millisecondsUntil(deadline));
        if (ready < 0 && errno != EINTR) {
            const int error = errno;
            killAndReap(child);
            throwPosixError(error);
        }
        // Looked at before the other results, so a stop wins over output or an exit seen in the
        // same round.
        if (stopToken.stop_requested()) {
            killAndReap(child);
            throw CancellationError();
        }
        // Any event leads to a read, not just POLLIN: a pipe without writers may report POLLHUP
        // alone, and the read then finds the end.
        if (ready > 0 && watched[2].revents != 0 && readSome(output.get(), run.output) == Read::end) output.reset();
        // Exactly the limit still passes: with a limit of 100 bytes, the 101st ends the run.
        if (run.output.size() > limits.outputBytes) {
            run.ending = BoundedChildRun::Ending::outputTooLarge;
            break;
        }
        // The drain below also stops when the pipe is merely empty, since a process started by the
        // child may hold the write end open long after it.
        if (ready > 0 && watched[1].revents != 0) {
            // It has ended: whatever it wrote is in the pipe now.
            while (output.isOpen() && run.output.size() <= limits.outputBytes &&
                   readSome(output.get(), run.output) == Read::some) {
            }
            if (run.output.size() > limits.outputBytes) run.ending = BoundedChildRun::Ending::outputTooLarge;
            break;
        }
        // Comes last, so a child seen to end in the round that reaches the deadline still counts
        // as exited.
        if (Clock::now() >= deadline) {
            run.ending = BoundedChildRun::Ending::outOfTime;
            break;
        }
    }
    killAndReap(child);
    // The handle has no status when another part of the process reaped the child first; 255 is
    // reported then.
    if (run.ending == BoundedChildRun::Ending::exited) run.exitStatus = child.exitStatus().value_or(255);
    return run;
}

}  // namespace platform
