/*
 * Runs the cache reset, the instance registration and the launch preparation below the fixture's
 * home folder and checks what is left on disk. The fixture supplies the paths, the stored request
 * and an executor that the test drives by hand. The reset tests fix the recognizer build and fill
 * the folders before they call resetRecognitionCache, because the outcome depends on both.
 */
#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "platform/foundation/Log.h"
#include "tests/TextRecognitionSupport/cache/NamedRecognizer.h"
#include "tests/TextRecognitionSupport/cache/PendingResetFixture.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

namespace corvane::ApplicationRestart {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readFile;
using test::writeFile;

class ApplicationRestartTest : public test::PendingResetFixture {
protected:
    // home belongs to the base class, which is constructed first, so these initialisers can build
    // on it.
    const fs::path cacheFolder = home / "cache" / kBundle / "com.apple.e5rt.e5bundlecache";
    const fs::path copyFolder = home / "data" / kBundle / "RecognitionCacheCopy";

    // Both folders hold older-build beside engine-5, and the cache also has a hidden file. A reset
    // that looked only at the current build, or skipped hidden names, would leave something
    // behind.
    void fillCacheAndCopy() const {
        writeFile(cacheFolder / "engine-5" / "model" / "weights", "w");
        writeFile(cacheFolder / ".hidden", "h");
        writeFile(cacheFolder / "older-build" / "x" / "y", "z");
        writeFile(copyFolder / "engine-5" / "model" / "weights", "w");
        writeFile(copyFolder / "older-build" / "x" / "y", "z");
    }
};

TEST_F(ApplicationRestartTest, TheResetRemovesTheWholeCopyAndEmptiesTheCacheFolder) {
    const test::ScopedRecognizerIdentity recognizer("engine-5");
    fillCacheAndCopy();

    resetRecognitionCache();

    EXPECT_FALSE(fs::exists(copyFolder));
    // ASSERT ends the test if the folder is gone, so the emptiness check below cannot be satisfied
    // by a missing folder.
    ASSERT_TRUE(fs::is_directory(cacheFolder)) << "the cache folder itself stays";
    EXPECT_TRUE(namesIn(cacheFolder).empty());
}

TEST_F(ApplicationRestartTest, WithoutARecognizerBuildTheCopyStaysAndTheCacheIsStillEmptied) {
    const test::ScopedRecognizerIdentity recognizer(std::nullopt);
    fillCacheAndCopy();

    resetRecognitionCache();

    EXPECT_TRUE(fs::exists(copyFolder / "engine-5" / "model" / "weights"));
    EXPECT_TRUE(namesIn(cacheFolder).empty());
}

TEST_F(ApplicationRestartTest, TheResetRefusesALinkedCacheFolderAndCreatesNothingWhenAllIsMissing) {
    const test::ScopedRecognizerIdentity recognizer("engine-5");
    // With neither folder on disk the reset returns without an error and makes no folders of its
    // own.
    resetRecognitionCache();
    EXPECT_FALSE(fs::exists(home / "cache"));
    EXPECT_FALSE(fs::exists(home / "data"));

    writeFile(home / "precious" / "file", "keep");
    // Only the parent is created, so that the last part of the path can be the link itself.
    // Emptying through that link would delete the file in precious.
    fs::create_directories(cacheFolder.parent_path());
    fs::create_directory_symlink(home / "precious", cacheFolder);
    const auto error = test::thrownError([] { resetRecognitionCache(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), CacheResetError::domainName);
    EXPECT_EQ(error->code(), CacheResetError::unsafeDirectory);
    EXPECT_EQ(readFile(home / "precious" / "file"), "keep");
}

TEST_F(ApplicationRestartTest, RegistersThisProcessInTheRuntimeFolderOrSaysWhyNot) {
    {
        // The file's life is tied to the registration object: it exists inside this block and is
        // gone once the closing brace destroys the object.
        const auto registration = registerRunningInstance();
        ASSERT_TRUE(registration.has_value());
        EXPECT_EQ(registration->file().parent_path(), home / "runtime" / kBundle / "instances");
        EXPECT_TRUE(fs::exists(registration->file()));
    }
    EXPECT_TRUE(namesIn(home / "runtime" / kBundle / "instances").empty());

    const platform::ScopedBundleOverride invalid({"bad identifier", "1.0"});
    // Capturing starts after the successful registration, so the single entry belongs to the
    // failing call. The space in the identifier gives code 1, invalidBundleIdentifier.
    const platform::LogCapture log;
    EXPECT_FALSE(registerRunningInstance().has_value());
    ASSERT_EQ(log.entries().size(), 1U);
    EXPECT_EQ(log.entries()[0].redacted(),
              "Running instance not registered: domain=TextRecognitionSupport.CacheResetError, code=1");
}

// The one test of the process-wide preparation: it runs once per process, whoever asks.
TEST_F(ApplicationRestartTest, PrepareLaunchRunsOncePerProcessForEveryCaller) {
    put(requestAged(1, static_cast<std::int32_t>(::getpid())));  // names this very process: ready, left alone
    std::vector<LaunchPreparation> results;
    // The callbacks wait for the executor, so both callers are queued before either gets a result,
    // and one run then answers both.
    prepareLaunch([&](const LaunchPreparation& preparation) { results.push_back(preparation); });
    prepareLaunch([&](const LaunchPreparation& preparation) { results.push_back(preparation); });
    EXPECT_TRUE(results.empty());
    executor->runUntilIdle();
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].kind, LaunchPreparation::Kind::ready);
    EXPECT_EQ(results[1].kind, LaunchPreparation::Kind::ready);

    fs::remove(requestFile);
    put(requestAged(1));  // a later request is no longer looked at
    // A second look at the disk would find the new request; the same answer and the untouched file
    // show that the first result is reused.
    prepareLaunch([&](const LaunchPreparation& preparation) { results.push_back(preparation); });
    executor->runUntilIdle();
    ASSERT_EQ(results.size(), 3U);
    EXPECT_EQ(results[2].kind, LaunchPreparation::Kind::ready);
    EXPECT_TRUE(fs::exists(requestFile));
}

}  // namespace
}  // namespace corvane::ApplicationRestart
