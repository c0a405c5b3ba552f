#include "TextRecognitionSupport/cache/RecognitionCacheCopy.h"

#include "TextRecognitionSupport/cache/BackupExclusion.h"
#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "TextRecognitionSupport/cache/EntryCopy.h"
#include "TextRecognitionSupport/cache/FolderOperations.h"
#include "TextRecognitionSupport/cache/RecognitionCache.h"
#include "TextRecognitionSupport/cache/SystemBuild.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PosixError.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <system_error>
#include <utility>

namespace corvane {
namespace fs = std::filesystem;
using RecognitionCache::Entries;
namespace {

// The names in `from` that `without` lacks, in ascending byte order.
std::vector<std::string> difference(const Entries& from, const Entries& without) {
    std::vector<std::string> names;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(), std::back_inserter(names));
    return names;
}

std::size_t copyAll(const std::vector<std::string>& names, const fs::path& source, const fs::path& destination) {
    std::size_t copied = 0;
    for (const auto& name : names) {
        if (RecognitionCache::copyEntry(name, source, destination)) ++copied;
    }
    return copied;
}

template <class Value, class Read>
Value readOr(Value fallback, Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

RecognitionCacheCopy::RecognitionCacheCopy(fs::path cache, fs::path copy, std::string systemBuild)
    : cache_(std::move(cache)), copy_(std::move(copy)), systemBuild_(std::move(systemBuild)) {}

std::optional<RecognitionCacheCopy> RecognitionCacheCopy::make(const std::optional<std::string>& bundleIdentifier) {
    const auto build = currentBuild();
    if (!build || build->empty()) return std::nullopt;
    try {
        const fs::path caches = platform::Folders::userCaches();
        const fs::path support = platform::Folders::userApplicationSupport();
        const std::string identifier = validatedBundleIdentifier(bundleIdentifier);
        return RecognitionCacheCopy(caches / identifier / RecognitionCache::kModelCacheFolderName,
                                    support / identifier / kCopyFolderName, *build);
    } catch (const platform::Error&) {
        return std::nullopt;
    }
}

std::optional<RecognitionCacheCopy> RecognitionCacheCopy::current() { return make(platform::Bundle::mainIdentifier()); }

std::optional<std::string> RecognitionCacheCopy::currentBuild() { return RecognitionCache::currentSystemBuild(); }

RecognitionCacheCopy::Restore RecognitionCacheCopy::restore() const {
    const Entries saved = copyEntries();
    if (saved.empty()) return Restore::noCopy();
    const auto missing = difference(saved, cacheEntries());
    if (missing.empty()) return Restore::nothingMissing();
    // The cache may be missing, but what is there must be real folders: entries never go
    // back through a link.
    requireDirectoryIfPresent(cache_.parent_path());
    requireDirectoryIfPresent(cache_);
    requireDirectoryIfPresent(cacheBuildFolder());
    // What a restore killed half-way left; it never counts as an entry, but it takes room.
    RecognitionCache::removeStaleTemporaryItems(cacheBuildFolder());
    const std::size_t restored = copyAll(missing, copyBuildFolder(), cacheBuildFolder());
    return restored == 0 ? Restore::nothingMissing() : Restore::restored(restored);
}

std::size_t RecognitionCacheCopy::save() const {
    // Each of these may be missing (nothing saved yet) but never a link or a file: pruning
    // or copying through one would reach whatever it points to.
    requireDirectoryIfPresent(copy_.parent_path());
    requireDirectoryIfPresent(copy_);
    requireDirectoryIfPresent(copyBuildFolder());

    // What a save killed half-way left; it never counts as an entry, but it takes room.
    RecognitionCache::removeStaleTemporaryItems(copyBuildFolder());
    const Entries cached = cacheEntries();
    const auto fresh = difference(cached, copyEntries());
    std::size_t copied = 0;
    if (!fresh.empty()) {
        std::error_code error;
        fs::create_directories(copyBuildFolder(), error);
        if (error) platform::throwPosixError(error.value());
        copied = copyAll(fresh, cacheBuildFolder(), copyBuildFolder());
    }

    // Pruned through the folder opened once: were the copy folder swapped for a link
    // half-way, the removals would otherwise go on in the link's target.
    const auto copyFolder = RecognitionCache::openGuardedFolder(copy_);
    if (!copyFolder) return copied;
    for (const auto& name : copyFolder->folder.childNames()) {
        if (name != systemBuild_) copyFolder->folder.removeChild(name);
    }
    RecognitionCache::markExcludedFromBackup(copy_);
    return copied;
}

RecognitionCacheCopy::Summary RecognitionCacheCopy::summary() const {
    const Entries cached = readOr(Entries{}, [&] { return cacheEntries(); });
    const Entries saved = readOr(Entries{}, [&] { return copyEntries(); });
    const auto names = readOr(std::optional<std::vector<std::string>>{},
                              [&] { return RecognitionCache::listDirectory(copy_); });
    std::size_t others = 0;
    for (const auto& name : names.value_or(std::vector<std::string>{})) {
        if (name != systemBuild_ && !name.starts_with('.')) ++others;
    }
    return Summary{cached.size(),
                   saved.size(),
                   cached == saved,
                   RecognitionCache::folderSize(copyBuildFolder()),
                   others,
                   RecognitionCache::isExcludedFromBackup(copy_)};
}

void RecognitionCacheCopy::deleteCopy() const {
    const auto copyFolder = RecognitionCache::openGuardedFolder(copy_);
    if (!copyFolder) return;
    for (const auto& name : copyFolder->folder.childNames()) copyFolder->folder.removeChild(name);
    // Now empty; should a link have taken its place meanwhile, only the link goes.
    copyFolder->parent.removeChild(copyFolder->name);
}

void RecognitionCacheCopy::clearCache() const { RecognitionCache::clearContents(cache_); }

Entries RecognitionCacheCopy::cacheEntries() const { return RecognitionCache::entries(cacheBuildFolder()); }

Entries RecognitionCacheCopy::copyEntries() const { return RecognitionCache::entries(copyBuildFolder()); }

RecognitionCacheMonitor::CacheState RecognitionCacheCopy::cacheState() const {
    using CacheState = RecognitionCacheMonitor::CacheState;
    try {
        return cacheEntries().empty() ? CacheState::missing : CacheState::filled;
    } catch (const std::exception&) {
        return CacheState::unknown;
    }
}

}  // namespace corvane
