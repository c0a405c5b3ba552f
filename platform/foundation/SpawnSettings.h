#pragma once

#include <spawn.h>

namespace platform {

// The attributes every child of ours is spawned with: no signal blocked and every signal at
// its default action, since a mask or an "ignore" of the spawning thread would otherwise
// survive exec (a child must hear the SIGTERM that asks it to quit); with `newSession`, a
// session of its own. Throws platform::Error (POSIX) when they cannot be set.
class SpawnAttributes {
public:
    explicit SpawnAttributes(bool newSession = false);
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

// Only standard input, output and error reach a child: a descriptor some library opened
// without close-on-exec (a lock file, a socket) must not stay open in a program we start.
// With `standardOutput` (not -1), that descriptor becomes the child's standard output; with
// `standardInput`, its standard input.
class SpawnFileActions {
public:
    explicit SpawnFileActions(int standardOutput = -1, int standardInput = -1);
    ~SpawnFileActions();
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

}  // namespace platform
