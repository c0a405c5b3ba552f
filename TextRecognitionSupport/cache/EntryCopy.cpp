/*
 * Brings single entries from one build folder into another so that a reader of the final name sees
 * a complete item or none. The entry name is first turned into a placement, the source is then
 * copied to a hidden name beside the final one, and a rename that never replaces puts it in place.
 * If two writers race, the first rename wins and the other drops its copy. Hidden items left by a
 * process that died in between are recognised by their name and age and swept separately.
 */
#include "TextRecognitionSupport/cache/EntryCopy.h"

#include "TextRecognitionSupport/cache/DurableCopy.h"
#include "TextRecognitionSupport/cache/FolderOperations.h"
#include "platform/foundation/CanonicalUuid.h"
#include "platform/foundation/OpenFolder.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/RenameWithoutReplacing.h"
#include "platform/foundation/Uuid.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace corvane {
namespace fs = std::filesystem;
namespace {

bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Looks at the name itself, so a link whose target is missing also counts as something there.
bool anythingAt(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Creates the entry's folder (and the build folder) when missing. Either may already be
// there, but as a real folder: mkdir and create_directories are content with a link to a
// folder, and a copy must never land through one.
void createFolders(const fs::path& destinationBuild, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(destinationBuild, error);
    if (error) platform::throwPosixError(error.value());
    requireDirectory(destinationBuild);
    // An existing item is accepted for now, whatever it is; the check that follows refuses it
    // unless it is a real directory.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) platform::throwPosixError(errno);
    requireDirectory(folder);
}

// ".<item>.<UUID>", as entryPlacement names a temporary item.
bool isTemporaryItemName(std::string_view name) {
    constexpr std::size_t kUuidLength = 36;
    // The shortest match is a dot, a one-character item, a dot and the UUID, 3 + 36 = 39
    // characters. The second dot is then at index 39 - 36 - 1 = 2.
    if (name.size() < 3 + kUuidLength || name.front() != '.') return false;
    if (name[name.size() - kUuidLength - 1] != '.') return false;
    const auto uuid = name.substr(name.size() - kUuidLength);
    // Equal only if the text is a UUID already in canonical spelling; a lower-case one differs
    // from its canonical form, and text that is no UUID gives an empty optional, which equals no
    // string.
    return platform::canonicalUUIDString(uuid) == uuid;
}

}  // namespace

std::size_t RecognitionCache::removeStaleTemporaryItems(const fs::path& buildFolder, std::chrono::seconds minimumAge) {
    std::size_t removed = 0;
    const auto now = std::chrono::system_clock::now();
    try {
        const auto build = platform::OpenFolder::open(buildFolder);
        for (const auto& first : build.childNames()) {
            // Caught per folder, so one that cannot be opened or swept costs only its own
            // remaining items and the loop goes on with the next.
            try {
                const auto folder = build.openChild(first);
                for (const auto& name : folder.childNames()) {
                    if (!isTemporaryItemName(name)) continue;
                    const auto child = folder.child(name);
                    if (!child || child->kind == platform::OpenFolder::Kind::other) continue;
                    // With the default of one minute, an item changed 59 seconds ago stays and one
                    // changed 60 seconds ago goes.
                    if (now - child->lastChange < minimumAge) continue;
                    folder.removeChild(name);
                    ++removed;
                }
            } catch (const platform::Error&) {
                // Not an entry folder (a file, a link), or one that cannot be swept now.
            }
        }
    } catch (const platform::Error&) {
        // No build folder yet, or one that cannot be read: nothing to sweep.
    }
    return removed;
}

std::optional<RecognitionCache::EntryPlacement> RecognitionCache::entryPlacement(std::string_view entry,
                                                                                 const fs::path& destinationBuild) {
    const auto separator = entry.find('/');
    if (separator == std::string_view::npos) return std::nullopt;
    const auto first = entry.substr(0, separator);
    // Everything after the first slash, so "a/b/c" gives "b/c" and "a/" gives an empty name;
    // isPlainName refuses both.
    const auto item = entry.substr(separator + 1);
    if (!isPlainName(first) || !isPlainName(item)) return std::nullopt;
    const fs::path folder = destinationBuild / first;
    // For "a/b" the temporary item is ".b.<UUID>" inside "a". Sharing the folder with the final
    // item keeps the later move a plain rename, and the fresh UUID keeps two writers of the same
    // entry apart.
    return EntryPlacement{folder, folder / item, folder / ("." + std::string(item) + "." + platform::makeUUIDString())};
}

bool RecognitionCache::copyEntryToTemporary(std::string_view entry, const fs::path& sourceBuild,
                                            const fs::path& destinationBuild, const EntryPlacement& placement) {
    // Runs before the source is looked at, so the folders can exist afterwards even when the
    // result is false.
    createFolders(destinationBuild, placement.folder);
    try {
        copyItemDurably(sourceBuild / entry, placement.temporaryItem);
        return true;
    } catch (const platform::Error& error) {
        // A folder that loses one of its children during the copy also ends here, so the partial
        // copy is removed and the entry as a whole counts as vanished.
        if (!isNoSuchFileError(error)) throw;
        removeQuietly(placement.temporaryItem);
        return false;
    }
}

bool RecognitionCache::moveEntryIntoPlace(const EntryPlacement& placement) {
    try {
        platform::renameWithoutReplacing(placement.temporaryItem, placement.item);
    } catch (const platform::Error&) {
        removeQuietly(placement.temporaryItem);
        // The final name is looked at instead of the error code: whatever made the rename fail, an
        // item standing there means that the entry is already provided.
        if (anythingAt(placement.item)) return false;
        throw;
    }
    // Makes the rename itself last; the contents were flushed during the copy. The item already
    // stands under its final name at this point, even if the flush throws.
    flushFolder(placement.folder);
    return true;
}

bool RecognitionCache::copyEntry(std::string_view entry, const fs::path& sourceBuild, const fs::path& destinationBuild) {
    const auto placement = entryPlacement(entry, destinationBuild);
    if (!placement) return false;
    if (!copyEntryToTemporary(entry, sourceBuild, destinationBuild, *placement)) return false;
    return moveEntryIntoPlace(*placement);
}

}  // namespace corvane
