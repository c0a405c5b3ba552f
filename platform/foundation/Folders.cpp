/*
 * Resolves the user's base folders from the environment. Each public function goes through
 * xdgFolder, which takes an absolute variable value as it stands and otherwise appends the
 * fallback to the home folder.
 */
#include "platform/foundation/Folders.h"

#include "platform/foundation/Error.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // sysconf gives -1 when the system names no limit, hence the fixed size in the next line.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives 0 with a null result, so both are checked. pw_dir points into
    // buffer and is copied into the returned path before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    // NSFileReadUnknownError: the folder could not be determined.
    throw Error(std::string(NSCocoaErrorDomain), 256,
                {{std::string(NSLocalizedDescriptionKey), std::string("The home folder could not be found.")}});
}

std::filesystem::path xdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    // The home folder is looked up only here, so an absolute variable works even when no home can
    // be found.
    return homeFolder() / fallback;
}

}  // namespace

std::filesystem::path Folders::userCaches() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path Folders::userApplicationSupport() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path Folders::userConfiguration() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace platform
