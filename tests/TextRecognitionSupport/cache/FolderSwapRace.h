#pragma once

#include "platform/foundation/Error.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace corvane::test {

// While alive, a thread of its own swaps the real folder at `path` with a symbolic link to
// `victim` kept at `spare`, back and forth as fast as it can (each swap is one atomic
// exchange of the two names). At the end the folder, if it is still there, is put back
// at `path` (or removed when that place is gone) and the link removed.
class FolderSwapper {
public:
    FolderSwapper(std::filesystem::path path, const std::filesystem::path& victim, std::filesystem::path spare)
        : path_(std::move(path)), spare_(std::move(spare)) {
        std::filesystem::create_directory_symlink(victim, spare_);
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, spare_.c_str(), RENAME_EXCHANGE) == 0) ++swaps_;
            }
        });
    }
    ~FolderSwapper() {
        stop_ = true;
        thread_.join();
        namespace fs = std::filesystem;
        std::error_code ignored;
        if (fs::is_symlink(fs::symlink_status(path_))) fs::remove(path_, ignored);
        if (fs::is_directory(fs::symlink_status(spare_))) {
            // Its old place may be gone with the folder that held it.
            fs::rename(spare_, path_, ignored);
            if (ignored) fs::remove_all(spare_, ignored);
        } else {
            fs::remove(spare_, ignored);
        }
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

    int swaps() const { return swaps_.load(); }
    // Returns once the thread is swapping, so that the race is on from the first step.
    void waitUntilSwapping() const {
        while (swaps_.load() < 2) std::this_thread::yield();
    }

private:
    std::filesystem::path path_;
    std::filesystem::path spare_;
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

// A folder of files, nested ones too, that a removal racing with a FolderSwapper must
// never reach.
class VictimFolder {
public:
    static constexpr int kFiles = 40;

    explicit VictimFolder(std::filesystem::path path) : path_(std::move(path)) {
        for (int i = 0; i < kFiles; ++i) {
            writeFile(path_ / ("file-" + std::to_string(i)), "victim");
            writeFile(path_ / "nested" / ("file-" + std::to_string(i)), "victim");
        }
    }
    const std::filesystem::path& path() const { return path_; }

    // Files of the victim that are gone.
    int missingFiles() const {
        int missing = 0;
        for (int i = 0; i < kFiles; ++i) {
            if (!std::filesystem::exists(path_ / ("file-" + std::to_string(i)))) ++missing;
            if (!std::filesystem::exists(path_ / "nested" / ("file-" + std::to_string(i)))) ++missing;
        }
        return missing;
    }

private:
    std::filesystem::path path_;
};

// Runs `iterations` rounds: `fill` (with no swapping going on), then `operation` while
// the folder at `swapped` is swapped with a link to the victim. The operation may fail
// (with the project's error), but no victim file may ever go. Returns the swaps made.
inline int raceAgainstFolderSwaps(const VictimFolder& victim, const std::filesystem::path& swapped,
                                  const std::filesystem::path& spare, int iterations, const std::function<void()>& fill,
                                  const std::function<void()>& operation) {
    int swaps = 0;
    for (int round = 0; round < iterations; ++round) {
        fill();
        {
            FolderSwapper swapper(swapped, victim.path(), spare);
            swapper.waitUntilSwapping();
            try {
                operation();
            } catch (const platform::Error&) {
                // Refusing the swapped folder is fine; reaching into the victim is not.
            }
            swaps += swapper.swaps();
        }
        const int missing = victim.missingFiles();
        if (missing != 0) {
            ADD_FAILURE() << missing << " victim files deleted in round " << round;
            break;
        }
    }
    return swaps;
}

}  // namespace corvane::test
