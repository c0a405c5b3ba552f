#include "platform/foundation/InstanceSpawn.h"

#include "platform/foundation/PosixError.h"
#include "platform/foundation/RelaunchMarker.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace platform {
namespace {

void throwOnError(int error) {
    if (error != 0) throwPosixError(error);
}

// A session of its own, no signal blocked, every signal at its default action: a mask or an
// "ignore" of the thread that spawns would otherwise survive exec, and the new instance
// must hear the SIGTERM that asks it to quit.
class SpawnAttributes {
public:
    SpawnAttributes() {
        throwOnError(posix_spawnattr_init(&attributes_));
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        int error = posix_spawnattr_setsigmask(&attributes_, &none);
        if (error == 0) error = posix_spawnattr_setsigdefault(&attributes_, &all);
        if (error == 0) {
            error = posix_spawnattr_setflags(&attributes_,
                                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        }
        if (error != 0) {
            posix_spawnattr_destroy(&attributes_);
            throwPosixError(error);
        }
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

// Only standard input, output and error reach the new instance: it must not inherit a lock
// or a socket of ours that a library opened without close-on-exec and so keep it alive.
class SpawnFileActions {
public:
    SpawnFileActions() {
        throwOnError(posix_spawn_file_actions_init(&actions_));
        if (const int error = posix_spawn_file_actions_addclosefrom_np(&actions_, 3); error != 0) {
            posix_spawn_file_actions_destroy(&actions_);
            throwPosixError(error);
        }
    }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// This process's environment, any marker it still has replaced by the relaunch marker.
class MarkedEnvironment {
public:
    MarkedEnvironment() {
        const std::string prefix = std::string(relaunchMarkerName) + "=";
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!std::string_view(*entry).starts_with(prefix)) strings_.emplace_back(*entry);
        }
        strings_.push_back(prefix + "1");
        for (auto& string : strings_) pointers_.push_back(string.data());
        pointers_.push_back(nullptr);
    }

    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Until it is reaped, a child's id cannot be taken by another process, so killing it by id
// here reaches the child and nothing else.
void discard(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

ChildProcessHandle spawnInstance(const std::filesystem::path& executable) {
    if (!executable.is_absolute()) throwPosixError(EINVAL);
    const SpawnAttributes attributes;
    const SpawnFileActions fileActions;
    const MarkedEnvironment environment;
    std::string program = executable.string();
    char* const argv[] = {program.data(), nullptr};

    pid_t child = 0;
    throwOnError(posix_spawn(&child, program.c_str(), fileActions.get(), attributes.get(), argv, environment.get()));
    try {
        return ChildProcessHandle::open(child);
    } catch (...) {
        discard(child);
        throw;
    }
}

}  // namespace platform
