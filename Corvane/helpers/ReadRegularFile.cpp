#include "Corvane/helpers/ReadRegularFile.h"

#include "platform/foundation/PosixError.h"
#include "platform/foundation/ReadAll.h"
#include "platform/foundation/UniqueDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corvane::helpers {
namespace {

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
    const platform::UniqueDescriptor descriptor(openForReading(file));
    requireRegularFileOfAtMost(descriptor.get(), maximumSize);
    return platform::readAll(descriptor.get(), maximumSize);
}

}  // namespace corvane::helpers
