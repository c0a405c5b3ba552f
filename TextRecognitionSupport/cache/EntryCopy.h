#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace corvane::RecognitionCache {

// Where one entry goes in a destination build folder.
struct EntryPlacement {
    std::filesystem::path folder;         // <destination build>/<first level>
    std::filesystem::path item;           // <folder>/<item>
    std::filesystem::path temporaryItem;  // <folder>/.<item>.<fresh upper-case UUID>
};

// The placement of `entry`, or none unless it is exactly "<first level>/<item>" with two
// plain names (not empty, not "." or "..", no further "/"), so that nothing lands outside
// the destination build folder.
std::optional<EntryPlacement> entryPlacement(std::string_view entry, const std::filesystem::path& destinationBuild);

// First half of copyEntry: creates the entry's folder (and the build folder) when
// missing, refuses either when it is not a real directory (CacheResetError::
// unsafeDirectory: a copy never lands through a symbolic link), and copies the source
// item durably to the temporary name. False, with the temporary item gone, when the
// source vanished; any other failure is thrown and leaves what was copied so far.
bool copyEntryToTemporary(std::string_view entry, const std::filesystem::path& sourceBuild,
                          const std::filesystem::path& destinationBuild, const EntryPlacement& placement);

// Second half: moves the temporary item to its final name without ever replacing an item
// there. True when it was put in place; false, with the temporary item removed, when
// something already stood there (another writer came first); any other failure removes
// the temporary item and is thrown.
bool moveEntryIntoPlace(const EntryPlacement& placement);

// Copies one entry from the source build folder to the same place in the destination
// build folder through a hidden temporary name. True when this call put the item in
// place; false for a malformed entry name, a source that vanished, or an item that was
// already there.
bool copyEntry(std::string_view entry, const std::filesystem::path& sourceBuild,
               const std::filesystem::path& destinationBuild);

// Removes the hidden temporary items of copyEntry that a process killed half-way left in
// the entry folders of `buildFolder`: items named ".<item>.<upper-case UUID>", files or
// folders, last changed at least `minimumAge` ago. Anything else, and a younger item that
// a copy may be filling right now, is left alone; nothing is followed through a link.
// Returns how many went. Never throws: what cannot be looked at is not swept.
std::size_t removeStaleTemporaryItems(const std::filesystem::path& buildFolder,
                                      std::chrono::seconds minimumAge = std::chrono::minutes(1));

}  // namespace corvane::RecognitionCache
