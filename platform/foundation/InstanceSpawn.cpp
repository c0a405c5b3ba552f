#include "platform/foundation/InstanceSpawn.h"

#include "platform/foundation/ExecStrings.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/SpawnSettings.h"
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

// This process's environment, any marker it still has replaced by the relaunch marker.
std::vector<std::string> markedEnvironment() {
    const std::string prefix = std::string(relaunchMarkerName) + "=";
    std::vector<std::string> strings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with(prefix)) strings.emplace_back(*entry);
    }
    strings.push_back(prefix + "1");
    return strings;
}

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
    const SpawnAttributes attributes(true);
    const SpawnFileActions fileActions;
    const ExecStrings environment(markedEnvironment());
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
