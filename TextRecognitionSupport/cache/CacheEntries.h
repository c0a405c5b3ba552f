#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::RecognitionCache {

// An entry is the two-level name "<first-level folder>/<item>" of an item inside a build
// folder of the model cache or of its copy. Entries are compared by name only; a set
// orders them by bytes.
using Entries = std::set<std::string>;

// Hidden names and names holding ".tmp." (the temporary items of a copy in progress,
// ours or anyone's) never count as entries, at either level.
bool isSkippedEntryName(std::string_view name);

// The names directly in `folder`, hidden ones included, in the file system's order. A
// final symbolic link is followed here. None when nothing is there or it is not a
// directory; any listing error but a no-such-file one is thrown.
std::optional<std::vector<std::string>> listDirectory(const std::filesystem::path& folder);

// The entries of a build folder (empty when it is missing). Listing errors are thrown.
Entries entries(const std::filesystem::path& buildFolder);

// The bytes of all regular files below `folder`, links not followed; 0 when it is
// missing. What cannot be read counts as nothing. Never throws.
std::uintmax_t folderSize(const std::filesystem::path& folder) noexcept;

}  // namespace corvane::RecognitionCache
