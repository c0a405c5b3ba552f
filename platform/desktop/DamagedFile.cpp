#include "platform/desktop/DamagedFile.h"

#include "platform/foundation/ISO8601Date.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/RenameWithoutReplacing.h"

#include <algorithm>
#include <cerrno>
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

// For file systems without the one-step rename: a hard link fails on an existing name too,
// and the old name is removed after. False when `to` is taken.
bool linkWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throwPosixError(errno);
    }
    if (::unlink(from.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(to.c_str());
    throwPosixError(error);
}

// Moves `from` to `to` without ever replacing it, in one step where the file system can;
// false when `to` is taken.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    try {
        renameWithoutReplacing(from, to);
        return true;
    } catch (const Error& error) {
        if (error.code() == EEXIST) return false;
        if (error.code() != EINVAL && error.code() != ENOSYS) throw;
    }
    return linkWithoutReplacing(from, to);
}

}  // namespace

std::filesystem::path moveDamagedFileAside(const std::filesystem::path& file, Date now) {
    const std::string stem = file.filename().string() + ".damaged-" + compactTime(now);
    for (int copy = 1; copy <= kMostCopiesInOneSecond; ++copy) {
        auto aside = file;
        aside.replace_filename(copy == 1 ? stem : stem + "-" + std::to_string(copy));
        if (moveWithoutReplacing(file, aside)) return aside;
    }
    throwPosixError(EEXIST);
}

}  // namespace platform::desktop
