#include "platform/foundation/RunningProgram.h"

#include "platform/foundation/PosixError.h"

#include <sys/stat.h>

#include <string_view>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kOwnExecutable = "/proc/self/exe";

// What Linux appends to the link once the file is unlinked: a package manager renames the
// new executable over the old one, and the old one lives on only in this process.
constexpr std::string_view kDeletedMark = " (deleted)";

bool isOwnExecutable(const std::filesystem::path& path) {
    struct stat own {};
    struct stat named {};
    return ::stat(kOwnExecutable, &own) == 0 && ::stat(path.c_str(), &named) == 0 && own.st_dev == named.st_dev &&
           own.st_ino == named.st_ino;
}

// A file whose name really ends in the mark, and that is still this process's, keeps it.
std::filesystem::path withoutDeletedMark(std::filesystem::path path) {
    const std::string& text = path.native();
    if (!text.ends_with(kDeletedMark) || isOwnExecutable(path)) return path;
    return text.substr(0, text.size() - kDeletedMark.size());
}

}  // namespace

std::filesystem::path runningProgramPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink(kOwnExecutable, error);
    if (error) throwPosixError(error.value());
    return withoutDeletedMark(std::move(path));
}

}  // namespace platform
