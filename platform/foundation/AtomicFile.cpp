#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Closes on every path out, so that an error thrown half-way leaks nothing.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    // Closes now and reports a failure: on some file systems a write error shows only here.
    void closeChecked() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close(descriptor) != 0) throwPosixError(errno);
    }

private:
    int descriptor_;
};

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Looks at the path itself, never through a link. Root passes every permission check, so
// a file whose owner took every write bit away counts as read-only here too.
void requireReplaceable(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        if (errno == ENOENT) return;
        throwPosixError(errno);
    }
    if (S_ISLNK(status.st_mode)) throwPosixError(ELOOP);
    if (S_ISDIR(status.st_mode)) throwPosixError(EISDIR);
    if (!S_ISREG(status.st_mode)) throwPosixError(EEXIST);
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throwPosixError(EACCES);
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) throwPosixError(errno);
}

void writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throwPosixError(errno);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

void flushFolder(const fs::path& folder) {
    const Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0 || ::fsync(descriptor.get()) != 0) throwPosixError(errno);
}

// A hidden file beside `file`, named ".<name>.XXXXXX" with a random suffix.
std::string temporaryPattern(const fs::path& file) {
    return (folderOf(file) / ("." + file.filename().string() + ".XXXXXX")).string();
}

void writeTemporary(int descriptor, std::string_view contents, mode_t mode, FileDurability durability) {
    if (::fchmod(descriptor, mode) != 0) throwPosixError(errno);
    writeAll(descriptor, contents);
    if (durability == FileDurability::flushed && ::fsync(descriptor) != 0) throwPosixError(errno);
}

}  // namespace

void writeFileAtomically(const fs::path& file, std::string_view contents, mode_t mode, FileDurability durability) {
    requireReplaceable(file);
    std::string pattern = temporaryPattern(file);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor temporary(::mkostemp(name.data(), O_CLOEXEC));
    if (temporary.get() < 0) throwPosixError(errno);
    try {
        writeTemporary(temporary.get(), contents, mode, durability);
        temporary.closeChecked();
        if (::rename(name.data(), file.c_str()) != 0) throwPosixError(errno);
    } catch (...) {
        ::unlink(name.data());
        throw;
    }
    if (durability == FileDurability::flushed) flushFolder(folderOf(file));
}

}  // namespace platform
