/*
 * Keeps at most one pending reset request in a file and decides when a new one may take its place.
 * Creating a request makes the folders, takes the lock, looks at what is stored, and writes only
 * if that is absent, damaged or old enough. Removing and finishing instead read the file again and
 * act only if the id still matches. Failures travel as platform::Error, and a missing file is told
 * apart from the others because it means that there is nothing to do.
 */
#include "TextRecognitionSupport/cache/CacheResetStore.h"

#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/FolderOperations.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CanonicalUuid.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/ReadAll.h"
#include "platform/foundation/ReferenceDate.h"
#include "platform/foundation/RenameWithoutReplacing.h"
#include "platform/foundation/UniqueDescriptor.h"
#include "platform/foundation/Uuid.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0600;
constexpr int kSetAsideAttempts = 100;

const platform::Logger& logger() {
    static const platform::Logger instance = platform::Logger::forCategory("CacheResetStore");
    return instance;
}

double now() { return platform::secondsSinceReferenceDate(platform::executorClock().now()); }

// Missing (a no-such-file error) is the one read failure that means "nothing pending".
bool isMissing(const platform::Error& error) { return isNoSuchFileError(error); }

// Splits the outcomes three ways: true for a real directory, false for nothing there, and an
// exception for a link, a file or a failed lookup.
bool requireDirectoryOrMissing(const fs::path& folder) {
    try {
        requireDirectory(folder);
        return true;
    } catch (const platform::Error& error) {
        if (isMissing(error)) return false;
        throw;
    }
}

// The whole file, never through a link at its name, and never blocking on a special
// file put in its place.
std::string readRegularFile(const fs::path& file) {
    const platform::UniqueDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.isOpen()) platform::throwPosixError(errno);
    struct stat status {};
    // The type is asked of the open descriptor, not of the path, so the answer holds for the very
    // file that is read below even if the name is given to another one meanwhile.
    if (::fstat(descriptor.get(), &status) != 0) platform::throwPosixError(errno);
    if (S_ISDIR(status.st_mode)) platform::throwPosixError(EISDIR);
    if (!S_ISREG(status.st_mode)) platform::throwPosixError(EINVAL);
    const auto contents = platform::readAll(descriptor.get(), std::numeric_limits<std::size_t>::max());
    return std::string(contents.begin(), contents.end());
}

std::string timestamp() {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(platform::executorClock().now());
    std::tm parts{};
    std::array<char, 32> text{};
    if (gmtime_r(&seconds, &parts) == nullptr) return "unknown-time";
    // strftime returns the number of characters written, here 16 for a four-digit year, which
    // becomes the length of the string.
    return std::string(text.data(), std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts));
}

// For a time T, the first attempt gives "pending-reset.damaged-T.json" and the second
// "pending-reset.damaged-T-2.json".
std::string setAsideName(const std::string& time, int attempt) {
    return "pending-reset.damaged-" + time + (attempt > 1 ? "-" + std::to_string(attempt) : "") + ".json";
}

std::string errorFields(const platform::Error& error) {
    return "domain=" + error.domain() + ", code=" + std::to_string(error.code());
}

void writeRequest(const fs::path& file, const CacheResetRequest& request) {
    // What an earlier write that was killed half-way left beside the request.
    platform::removeStaleTemporaries(file);
    platform::writeFileAtomically(file, request.encoded(), kFileMode);
}

// Brings a caller's id to the spelling that decode produces. Text that is not a UUID is returned
// unchanged and then matches no stored id.
std::string canonicalID(const std::string& id) { return platform::canonicalUUIDString(id).value_or(id); }

}  // namespace

CacheResetStore::CacheResetStore() {
    const std::string identifier = validatedBundleIdentifier(platform::Bundle::mainIdentifier());
    directory_ = platform::Folders::userApplicationSupport() / identifier / folderName;
}

std::optional<platform::FileLock> CacheResetStore::acquireLock() const {
    // The parent is checked on its own because checking directory_ examines only the last
    // component of the path; a link further up would be followed unnoticed.
    if (!requireDirectoryOrMissing(directory_.parent_path())) return std::nullopt;
    if (!requireDirectoryOrMissing(directory_)) return std::nullopt;
    auto lock = platform::FileLock::tryAcquire(directory_ / lockFileName, kFileMode);
    if (!lock) throw CacheResetError(CacheResetError::resetInProgress);
    return lock;
}

CacheResetStore::Request CacheResetStore::readRequest() const {
    return Request::decode(readRegularFile(requestFile()));
}

std::optional<CacheResetStore::Request> CacheResetStore::readRequestSettingAsideDamage() const {
    try {
        return readRequest();
    } catch (const platform::Error& error) {
        // A missing file must not reach setAside, which would have nothing to move and no damage
        // to log.
        if (isMissing(error)) return std::nullopt;
        setAside(error);
        return std::nullopt;
    }
}

std::optional<fs::path> CacheResetStore::setAside(const platform::Error& reason) const {
    // Taken once, so that further attempts differ only in their number.
    const std::string time = timestamp();
    // The loop ends only by return or throw. A name already in use leads to the next number for
    // attempts 1 to 99; at attempt 100 the same error is logged and thrown.
    for (int attempt = 1;; ++attempt) {
        const fs::path target = directory_ / setAsideName(time, attempt);
        try {
            // Never replacing the target keeps files that were set aside earlier within the same
            // second.
            platform::renameWithoutReplacing(requestFile(), target);
            logger().error({"Pending cache reset request could not be read (", errorFields(reason),
                            "); set aside as ", target.filename().string()});
            return target;
        } catch (const platform::Error& error) {
            if (isMissing(error)) return std::nullopt;
            if (error.code() == EEXIST && error.domain() == platform::NSPOSIXErrorDomain &&
                attempt < kSetAsideAttempts) {
                continue;
            }
            logger().error({"Pending cache reset request could not be read (", errorFields(reason),
                            ") nor set aside (", errorFields(error), ")"});
            throw;
        }
    }
}

CacheResetStore::Request CacheResetStore::createRequest(std::int32_t parentPID) const {
    const fs::path parent = directory_.parent_path();
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) platform::throwPosixError(error.value());
    // Checked before the next level is created, so that the store's folder is not made through a
    // link. The store's folder itself is checked by acquireLock.
    requireDirectory(parent);
    fs::create_directories(directory_, error);
    if (error) platform::throwPosixError(error.value());

    auto lock = acquireLock();
    // Both folders existed a moment ago, so no lock here means that one of them has gone since.
    if (!lock) throw CacheResetError(CacheResetError::unsafeDirectory);
    // Leaving scope releases the lock on every way out.
    if (const auto existing = readRequestSettingAsideDamage()) {
        // With a lifetime of 120, a request made at 1000 blocks a new one at 1119 (119 seconds
        // old) but not at 1120. One dated 1500 has a negative age at 1100 and blocks as well.
        if (requestLifetime > now() - existing->createdAt) throw CacheResetError(CacheResetError::resetInProgress);
    }
    const Request request{platform::makeUUIDString(), parentPID, now(), false};
    writeRequest(requestFile(), request);
    releaseLock(*lock);
    return request;
}

// Reads before it deletes, so that a request which has since replaced the caller's own survives. A
// damaged file is not set aside here; its error goes to the caller.
void CacheResetStore::removeRequest(const std::string& id) const {
    Request stored;
    try {
        stored = readRequest();
    } catch (const platform::Error& error) {
        if (isMissing(error)) return;
        throw;
    }
    if (stored.id != canonicalID(id)) return;
    // Gone meanwhile is what was asked for.
    if (::unlink(requestFile().c_str()) != 0 && errno != ENOENT) platform::throwPosixError(errno);
}

// Every exception has to be caught inside, since one that escaped a noexcept method would end the
// process.
void CacheResetStore::finishRequest(const Request& request, bool cancelled) const noexcept {
    try {
        if (readRequest().id != canonicalID(request.id)) return;
        if (cancelled) {
            // Built from the caller's copy, not from the stored one: apart from the flag, the file
            // ends up with the caller's values.
            Request rewritten = request;
            rewritten.isCancelled = true;
            writeRequest(requestFile(), rewritten);
        } else {
            // Reads the file and compares the id once more, so a request that changed since the
            // check above stays.
            removeRequest(request.id);
        }
    } catch (...) {
        // A missing, damaged or foreign request is not ours to change, and the caller has
        // nothing better to do with a failure than to carry on.
    }
}

}  // namespace corvane
