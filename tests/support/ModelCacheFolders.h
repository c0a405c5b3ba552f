#pragma once

#include "platform/foundation/Log.h"
#include "platform/vision/fake/FakeRecognizer.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::test {

// The model cache and its backup copy in a test's account (the caches under `home`/cache,
// the application's data folder under `home` itself, as DesktopTest sets it), for the build
// the fake recognizer names.
class ModelCacheFolders {
public:
    explicit ModelCacheFolders(const std::filesystem::path& home)
        : home_(home), cacheHome_("XDG_CACHE_HOME", (home / "cache").string()) {}

    std::filesystem::path cacheBuild() const {
        return home_ / "cache/app.corvane.Corvane/com.apple.e5rt.e5bundlecache" / build();
    }
    std::filesystem::path copyBuild() const { return home_ / "app.corvane.Corvane/RecognitionCacheCopy" / build(); }
    static std::string build() { return platform::vision::FakeRecognizer::kFakeIdentity; }

    // An entry as the system's recognizer compiles one: a folder with a file in it.
    static void addEntry(const std::filesystem::path& buildFolder, const std::string& entry) {
        writeFile(buildFolder / entry / "model.bin", "compiled " + entry);
    }

    void systemDeletesCacheAndCopy() const {
        std::filesystem::remove_all(cacheBuild());
        std::filesystem::remove_all(copyBuild());
    }

private:
    std::filesystem::path home_;
    ScopedEnvironment cacheHome_;
};

// The messages `log` caught in `category`, in order, private values redacted.
inline std::vector<std::string> loggedIn(const platform::LogCapture& log, const std::string& category) {
    std::vector<std::string> messages;
    for (const auto& entry : log.entries()) {
        if (entry.category == category) messages.push_back(entry.redacted());
    }
    return messages;
}

}  // namespace corvane::test
