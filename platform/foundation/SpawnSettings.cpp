/*
 * Builds the two objects posix_spawn takes for a child's attributes and its descriptor changes.
 * Each constructor initialises its object and then works through a chain of steps in which the
 * first failure skips the rest, and the destructor frees what a completed constructor set up.
 */
#include "platform/foundation/SpawnSettings.h"

#include "platform/foundation/PosixError.h"

#include <unistd.h>

#include <csignal>

namespace platform {

SpawnAttributes::SpawnAttributes(bool newSession) {
    if (const int error = posix_spawnattr_init(&attributes_); error != 0) throwPosixError(error);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    const int flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | (newSession ? POSIX_SPAWN_SETSID : 0);
    // These calls return the error number instead of setting errno, so it is carried along in a
    // variable.
    int error = posix_spawnattr_setsigmask(&attributes_, &none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&attributes_, &all);
    if (error == 0) error = posix_spawnattr_setflags(&attributes_, static_cast<short>(flags));
    // The destructor does not run for an object whose constructor throws, so the attributes are
    // freed here.
    if (error != 0) {
        posix_spawnattr_destroy(&attributes_);
        throwPosixError(error);
    }
}

SpawnAttributes::~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }

SpawnFileActions::SpawnFileActions(int standardOutput, int standardInput) {
    if (const int error = posix_spawn_file_actions_init(&actions_); error != 0) throwPosixError(error);
    // Before the sweep, which would close the descriptors first.
    int error = standardOutput < 0 ? 0 : posix_spawn_file_actions_adddup2(&actions_, standardOutput, STDOUT_FILENO);
    if (error == 0 && standardInput >= 0) error = posix_spawn_file_actions_adddup2(&actions_, standardInput, STDIN_FILENO);
    // Runs last in the child and closes 3 and above, leaving 0, 1 and 2.
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (error != 0) {
        posix_spawn_file_actions_destroy(&actions_);
        throwPosixError(error);
    }
}

SpawnFileActions::~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }

}  // namespace platform
