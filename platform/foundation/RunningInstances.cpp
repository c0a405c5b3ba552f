#include "platform/foundation/RunningInstances.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/Uuid.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0600;

using Descriptor = UniqueDescriptor;

// The registry folder and the folder above it, both private; a closed descriptor when
// either is missing and `create` is false.
Descriptor openRegistry(const fs::path& folder, bool create) {
    const fs::path owner = folder.parent_path();
    const fs::path base = owner.parent_path();
    if (create) {
        std::error_code error;
        fs::create_directories(base, error);
        if (error) throwPosixError(error.value());
    }
    Descriptor baseFolder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!baseFolder.isOpen()) {
        if (errno == ENOENT && !create) return baseFolder;
        throwPosixError(errno);
    }
    Descriptor ownerFolder = openPrivateFolder(baseFolder.get(), owner.filename().string(), create);
    if (!ownerFolder.isOpen()) return ownerFolder;
    return openPrivateFolder(ownerFolder.get(), folder.filename().string(), create);
}

std::string ownPrefix() { return std::to_string(::getpid()) + "-"; }

// Whether the file `name` is held by a live instance. The probe asks for a shared lock:
// probes never keep each other out, only a registered instance's exclusive lock does. A
// file nobody holds is the trace of an instance that ended and is removed; its name is
// never used again, so this cannot remove a live instance's file.
bool isHeldByAnotherInstance(int folder, const char* name) {
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return false;  // gone meanwhile, a link, or not ours to read
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    auto probe = FileLock::tryLock(descriptor, true);
    if (!probe) return true;
    ::unlinkat(folder, name, 0);
    return false;
}

}  // namespace

InstanceRegistration::InstanceRegistration(FileLock lock, std::filesystem::path file)
    : lock_(std::move(lock)), file_(std::move(file)) {}

InstanceRegistration& InstanceRegistration::operator=(InstanceRegistration&& other) noexcept {
    if (this != &other) {
        end();
        lock_ = std::move(other.lock_);
        file_ = std::move(other.file_);
    }
    return *this;
}

InstanceRegistration::~InstanceRegistration() { end(); }

// The name goes first: an unlocked file under it would read as an instance that ended.
void InstanceRegistration::end() noexcept {
    if (!lock_.isHeld()) return;
    ::unlink(file_.c_str());
    lock_.release();
}

RunningInstances RunningInstances::forBundle(const std::string& bundleIdentifier) {
    if (bundleIdentifier.empty() || bundleIdentifier == "." || bundleIdentifier == ".." ||
        bundleIdentifier.find('/') != std::string::npos) {
        throwPosixError(EINVAL);
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path base = runtime != nullptr && runtime[0] == '/' ? fs::path(runtime) : Folders::userCaches();
    return RunningInstances(base / bundleIdentifier / "instances");
}

InstanceRegistration RunningInstances::registerThisProcess() const {
    const Descriptor folder = openRegistry(folder_, true);
    const std::string name = ownPrefix() + makeUUIDString();
    const std::string hidden = "." + name;
    const int descriptor =
        ::openat(folder.get(), hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (descriptor < 0) throwPosixError(errno);
    try {
        auto lock = FileLock::tryLock(descriptor);
        if (!lock) throwPosixError(EWOULDBLOCK);
        // Listings skip hidden names, so the file is seen only from here on, locked.
        if (::renameat(folder.get(), hidden.c_str(), folder.get(), name.c_str()) != 0) throwPosixError(errno);
        return InstanceRegistration(std::move(*lock), folder_ / name);
    } catch (...) {
        ::unlinkat(folder.get(), hidden.c_str(), 0);
        throw;
    }
}

// Goes over the other processes' files, removing those nobody holds; stops at the first
// live one when `untilLive`. True when it found one.
bool RunningInstances::scanOthers(bool untilLive) const {
    const Descriptor folder = openRegistry(folder_, false);
    if (!folder.isOpen()) return false;
    const int listing = ::dup(folder.get());
    if (listing < 0) throwPosixError(errno);
    DIR* directory = ::fdopendir(listing);
    if (directory == nullptr) {
        const int failure = errno;
        ::close(listing);
        throwPosixError(failure);
    }
    const std::string own = ownPrefix();
    bool found = false;
    while (!(found && untilLive)) {
        errno = 0;
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.' || name.starts_with(own)) continue;
        if (isHeldByAnotherInstance(folder.get(), entry->d_name)) found = true;
    }
    const int failure = errno;
    ::closedir(directory);
    if (!(found && untilLive) && failure != 0) throwPosixError(failure);
    return found;
}

bool RunningInstances::isAnotherRunning() const { return scanOthers(true); }

void RunningInstances::removeEnded() const { scanOthers(false); }

}  // namespace platform
