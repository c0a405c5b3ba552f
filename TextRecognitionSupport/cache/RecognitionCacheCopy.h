#pragma once

#include "TextRecognitionSupport/cache/CacheEntries.h"
#include "TextRecognitionSupport/cache/RecognitionCacheMonitor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// The backup copy of the model cache, one per recognizer build: the cache's build folder
// <cache>/<systemBuild> is mirrored entry by entry into <copy>/<systemBuild>. Entries
// are copied, compared by name and removed as opaque files and folders (see
// CacheEntries.h).
//
// A plain immutable value that holds no open resources; build a fresh one before every
// use. Every operation blocks on the file system: run them off the main thread. Errors
// are thrown as platform::Error values (POSIX errors in the Foundation form, or
// CacheResetError::unsafeDirectory where a guarded folder is not a real directory).
class RecognitionCacheCopy {
public:
    // The result of restore.
    struct Restore {
        enum class Kind {
            restored,        // `bundles` (at least 1) entries were copied back into the cache
            nothingMissing,  // the copy holds nothing the cache lacks, or none of it could be copied
            noCopy,          // the copy's build folder holds no entries
        };
        Kind kind = Kind::noCopy;
        std::size_t bundles = 0;

        static Restore restored(std::size_t bundles) { return {Kind::restored, bundles}; }
        static Restore nothingMissing() { return {Kind::nothingMissing, 0}; }
        static Restore noCopy() { return {Kind::noCopy, 0}; }
        bool operator==(const Restore&) const = default;
    };

    // The result of summary. Unreadable parts count as empty, zero or false.
    struct Summary {
        std::size_t cacheBundles = 0;    // entries in the cache's build folder
        std::size_t copyBundles = 0;     // entries in the copy's build folder
        bool copyMatchesCache = true;    // the two entry sets are equal
        std::uintmax_t copyBytes = 0;    // bytes of all files under the copy's build folder
        std::size_t otherFoldersInCopy = 0;  // names in the copy folder other than the build, not hidden
        bool isCopyExcludedFromBackup = false;
        bool operator==(const Summary&) const = default;
    };

    // The copy folder's name inside the application's folder of Application Support.
    static constexpr const char* kCopyFolderName = "RecognitionCacheCopy";

    // From the three fields as they are; nothing is checked.
    RecognitionCacheCopy(std::filesystem::path cache, std::filesystem::path copy, std::string systemBuild);

    // The value for this bundle identifier: the cache <user Caches>/<identifier>/
    // com.apple.e5rt.e5bundlecache, the copy <user Application Support>/<identifier>/
    // RecognitionCacheCopy, and the current recognizer build. None, silently, when the
    // build cannot be read, either user folder cannot be named or the identifier is
    // refused. Creates nothing and touches no file.
    static std::optional<RecognitionCacheCopy> make(const std::optional<std::string>& bundleIdentifier);

    // make() for the main bundle's identifier.
    static std::optional<RecognitionCacheCopy> current();

    // The current recognizer build as a folder name (see RecognitionCache::currentSystemBuild).
    static std::optional<std::string> currentBuild();

    const std::filesystem::path& cache() const { return cache_; }
    const std::filesystem::path& copy() const { return copy_; }
    const std::string& systemBuild() const { return systemBuild_; }
    std::filesystem::path cacheBuildFolder() const { return cache_ / systemBuild_; }
    std::filesystem::path copyBuildFolder() const { return copy_ / systemBuild_; }

    // Puts back, in ascending name order, every entry the copy has and the cache lacks.
    // The first error stops it and is thrown; entries put back before it stay. A cache
    // folder, its parent, the build folder or an entry's folder that is not a real
    // directory is refused with CacheResetError::unsafeDirectory.
    Restore restore() const;

    // Copies every entry the cache has and the copy lacks, then removes everything in the
    // copy folder but the current build's folder and marks the copy folder as excluded
    // from backups. Returns the number of entries copied. A copy folder, its parent or
    // the build folder that is not a real directory (a symbolic link, a file) is refused
    // with CacheResetError::unsafeDirectory before anything is written or removed.
    std::size_t save() const;

    // Never throws.
    Summary summary() const;

    // Removes the whole copy folder, every build included; a missing one is fine. A copy
    // folder or parent that is not a real directory is refused with unsafeDirectory.
    void deleteCopy() const;

    // Empties the whole model-cache folder, every build included, and keeps the folder
    // (RecognitionCache::clearContents, with its guards).
    void clearCache() const;

    // The entry sets of the cache's and the copy's build folders. Listing errors are thrown.
    RecognitionCache::Entries cacheEntries() const;
    RecognitionCache::Entries copyEntries() const;

    // The state of the cache's build folder: filled, missing, or unknown when it cannot
    // be listed. Never throws.
    RecognitionCacheMonitor::CacheState cacheState() const;

    bool operator==(const RecognitionCacheCopy&) const = default;

private:
    std::filesystem::path cache_;
    std::filesystem::path copy_;
    std::string systemBuild_;
};

}  // namespace corvane
