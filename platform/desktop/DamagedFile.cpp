#include "platform/desktop/DamagedFile.h"

#include "platform/foundation/ISO8601Date.h"
#include "platform/foundation/PosixError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform::desktop {
namespace {

constexpr int kMostCopiesInOneSecond = 100;

// "2026-12-17T09:15:00Z" as "20261217T091500Z": the basic form keeps the name free of ":".
std::string compactTime(Date now) {
    std::string text = iso8601String(now);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '-' || c == ':'; }), text.end());
    return text;
}

// Renames without ever replacing `to`. File systems without RENAME_NOREPLACE get a hard
// link, which fails on an existing name too, and the old name is removed after.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
}

}  // namespace

std::filesystem::path moveDamagedFileAside(const std::filesystem::path& file, Date now) {
    const std::string stem = file.filename().string() + ".damaged-" + compactTime(now);
    for (int copy = 1; copy <= kMostCopiesInOneSecond; ++copy) {
        auto aside = file;
        aside.replace_filename(copy == 1 ? stem : stem + "-" + std::to_string(copy));
        if (renameWithoutReplacing(file, aside)) return aside;
        if (errno != EEXIST) throwPosixError(errno);
    }
    throwPosixError(EEXIST);
}

}  // namespace platform::desktop
