#include "Corvane/helpers/ReadRegularFile.h"

#include "platform/foundation/PosixError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corvane::helpers {
namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() { ::close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Opening a pipe for reading waits for a writer unless it is non-blocking; the flag changes
// nothing for the regular file that is all we go on to read.
int openForReading(const std::filesystem::path& file) {
    for (;;) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (descriptor >= 0) return descriptor;
        if (errno != EINTR) platform::throwPosixError(errno);
    }
}

void requireRegularFileOfAtMost(int descriptor, std::size_t maximumSize) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) platform::throwPosixError(errno);
    if (S_ISDIR(status.st_mode)) platform::throwPosixError(EISDIR);
    if (!S_ISREG(status.st_mode)) platform::throwPosixError(EINVAL);
    if (static_cast<std::uintmax_t>(status.st_size) > maximumSize) platform::throwPosixError(EFBIG);
}

}  // namespace

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& file, std::size_t maximumSize) {
    const Descriptor descriptor(openForReading(file));
    requireRegularFileOfAtMost(descriptor.get(), maximumSize);
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto count = ::read(descriptor.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) platform::throwPosixError(errno);
        if (count == 0) return data;
        if (data.size() + static_cast<std::size_t>(count) > maximumSize) platform::throwPosixError(EFBIG);
        data.insert(data.end(), buffer, buffer + count);
    }
}

}  // namespace corvane::helpers
