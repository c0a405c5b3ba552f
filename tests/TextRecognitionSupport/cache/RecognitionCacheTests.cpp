/*
 * Checks the path RecognitionCache::directory() builds and the identifiers it refuses. The cache
 * root comes from XDG_CACHE_HOME and the identifier from the bundle override, so both scoped
 * objects have to be in place before the call.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/RecognitionCache.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::ScopedEnvironment;
using test::TemporaryFolder;

TEST(RecognitionCache, DirectoryIsUnderCachesAndTheBundleIdentifierAndIsNotCreated) {
    TemporaryFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", (folder / "caches").string());
    platform::ScopedBundleOverride bundle({"app.corvane.Corvane", "1.0"});

    EXPECT_EQ(RecognitionCache::directory(), folder / "caches" / "app.corvane.Corvane" / "com.apple.e5rt.e5bundlecache");
    // Looks at the parent folder, which shows that no level of the path was made.
    EXPECT_FALSE(std::filesystem::exists(folder / "caches"));
}

TEST(RecognitionCache, InvalidOrAbsentIdentifierIsRefused) {
    ScopedEnvironment caches("XDG_CACHE_HOME", "/tmp/corvane-caches");
    // Joined to the root, ".." would lead out of it to /tmp and "a/b" would become two nested
    // folders.
    for (const std::optional<std::string>& identifier :
         {std::optional<std::string>(), std::optional<std::string>(".."), std::optional<std::string>("a/b")}) {
        platform::ScopedBundleOverride bundle({identifier, "1.0"});
        try {
            RecognitionCache::directory();
            ADD_FAILURE() << "accepted " << identifier.value_or("<absent>");
        } catch (const CacheResetError& error) {
            EXPECT_EQ(error.value(), CacheResetError::invalidBundleIdentifier);
        }
    }
}

}  // namespace
}  // namespace corvane
