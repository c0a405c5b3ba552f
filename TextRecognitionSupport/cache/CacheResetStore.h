#pragma once

#include "TextRecognitionSupport/cache/CacheResetRequest.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FileLock.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// Where a pending cache reset waits for the next instance: the folder
// <user Application Support>/<bundle identifier>/OCRRecovery with two files, the request
// "pending-reset.json" (absent when nothing is pending) and "reset.lock", an empty file
// that is only ever locked (mode 0600; created on first use, never removed).
//
// The instance that asks for a reset writes the request under the lock; the next instance
// holds the lock through its whole launch preparation. Withdrawing and finishing take no
// lock: the file is only ever replaced whole, and a request is only removed or rewritten
// by its id. The store keeps nothing in memory; "now" is the executors' clock.
class CacheResetStore {
public:
    using Request = CacheResetRequest;

    static constexpr const char* folderName = "OCRRecovery";
    static constexpr const char* requestFileName = "pending-reset.json";
    static constexpr const char* lockFileName = "reset.lock";
    // A request younger than this (or dated in the future) is still being acted on.
    static constexpr double requestLifetime = 120.0;

    // The store of the main bundle. Throws CacheResetError::invalidBundleIdentifier first,
    // then the Application Support lookup's error. Creates nothing.
    CacheResetStore();
    explicit CacheResetStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path requestFile() const { return directory_ / requestFileName; }

    // Takes the lock without waiting. Nothing when the folder or its parent is missing
    // (nothing is created then). Throws CacheResetError::resetInProgress when another
    // open file holds it, unsafeDirectory when a folder on the way is not a real directory,
    // and the POSIX error of a failed open (a link at "reset.lock": ELOOP) or lock.
    std::optional<platform::FileLock> acquireLock() const;

    // Unlocks, then closes.
    static void releaseLock(platform::FileLock& lock) { lock.release(); }

    // Writes a new request of `parentPID`, creating the folders as needed, under the lock.
    // Throws resetInProgress when the lock is held or a request younger than
    // requestLifetime (or dated ahead) exists, which then stays as it is. An older request
    // is replaced; one that cannot be read or decoded is first set aside (see below).
    Request createRequest(std::int32_t parentPID) const;

    // Removes the request file when it holds the request `id`; a missing file or another
    // id leaves everything as it is. Throws a read or decoding error (the file stays) or
    // the removal's error.
    void removeRequest(const std::string& id) const;

    // After a relaunch attempt: rewrites `request` as cancelled, or withdraws it. A missing,
    // unreadable or foreign request is left alone. Never reports a failure.
    void finishRequest(const Request& request, bool cancelled) const noexcept;

    // The stored request. A missing file throws a no-such-file error; an unreadable one
    // (a folder or a link in its place, for instance) its POSIX error; a damaged one a
    // decoding error.
    Request readRequest() const;

    // The stored request, or nothing when none is pending. A request file that cannot be
    // read or decoded would otherwise stop every later start-up the same way, so it is
    // moved aside under a timestamped name beside it ("pending-reset.damaged-<UTC time>.json",
    // kept for inspection), logged, and read as none. Throws only when it cannot be moved
    // (that failure is logged too).
    std::optional<Request> readRequestSettingAsideDamage() const;

private:
    // Nothing when the file went away meanwhile: then there is nothing left to set aside.
    std::optional<std::filesystem::path> setAside(const platform::Error& reason) const;

    std::filesystem::path directory_;
};

}  // namespace corvane
