#pragma once

#include "platform/foundation/FileLock.h"

#include <filesystem>
#include <string>

namespace platform {

// This process's entry among the running instances of a program: a lock file that it
// holds exclusively for as long as the object lives. Letting it go removes the file; if
// the process dies instead, the kernel drops the lock and the file is taken for what it
// is, the trace of an instance that ended.
class InstanceRegistration {
public:
    InstanceRegistration(FileLock lock, std::filesystem::path file);
    InstanceRegistration(InstanceRegistration&& other) noexcept = default;
    InstanceRegistration& operator=(InstanceRegistration&& other) noexcept;
    InstanceRegistration(const InstanceRegistration&) = delete;
    InstanceRegistration& operator=(const InstanceRegistration&) = delete;
    ~InstanceRegistration();

    const std::filesystem::path& file() const { return file_; }

private:
    void end() noexcept;

    FileLock lock_;
    std::filesystem::path file_;
};

// The instances of one program that this user runs on this machine, each known by the lock
// file it holds in one private folder (mode 0700): an instance runs while its file is
// locked. Nothing is judged from process names, which anyone can take.
//
// File names are "<process id>-<random UUID>": unique, so a file is never replaced, and
// the file of a dead instance can be removed without touching a live one that happens to
// reuse its process id.
class RunningInstances {
public:
    explicit RunningInstances(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The registry of the program `bundleIdentifier` (a validated identifier, used as a
    // folder name): $XDG_RUNTIME_DIR/<identifier>/instances. XDG_RUNTIME_DIR is the
    // per-user folder for exactly this kind of file, private and emptied at log-out. Without
    // it (a session that was not started through a login manager), or with a relative
    // value, the user's cache folder takes its place: <cache>/<identifier>/instances, private
    // to the user as well, but kept across log-outs, where the files of instances that
    // ended are cleaned up as they are found. Throws the home folder's lookup error, or
    // EINVAL for an identifier that is no single folder name.
    static RunningInstances forBundle(const std::string& bundleIdentifier);

    const std::filesystem::path& folder() const { return folder_; }

    // Registers this process. Creates the folder and its parent when missing (mode 0700;
    // the parent of those, for the cache fallback, as needed). The file is locked before it
    // appears under its name, so no one ever sees it unlocked while this process lives.
    // Throws the POSIX error of a failed step. A registry folder (or the one above it) is
    // refused when it is a symbolic link (ELOOP), not a folder (ENOTDIR), or owned by
    // another user or writable by others (EPERM).
    InstanceRegistration registerThisProcess() const;

    // Whether another process registered here still runs: its file is locked by someone
    // else. This process's own registrations do not count. Files left by instances that
    // ended are removed on the way. A missing folder means none, and nothing is created.
    // Throws when the folder is unsafe (as above) or cannot be listed.
    bool isAnotherRunning() const;

    // Removes the files of every instance that ended (crashed, killed) and leaves those of
    // live ones. A missing folder is left missing. Throws as isAnotherRunning does.
    void removeEnded() const;

private:
    bool scanOthers(bool untilLive) const;

    std::filesystem::path folder_;
};

}  // namespace platform
