/*
 * Checks where the application's support folder lies, how it is made and cleared of single files,
 * and what identifier and version are reported when the bundle gives none. The fixture sets the
 * data root and the bundle before each test body builds its manager, so every path it asks for
 * resolves under a temporary folder. The bundle tests set their own override instead, because they
 * need absent and empty identifiers as well as real ones.
 */
#include "Corvane/helpers/AppBundle.h"
#include "Corvane/helpers/ApplicationFolderManager.h"
#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace corvane::helpers {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TemporaryFolder;
using test::writeFile;

class ApplicationFolder : public ::testing::Test {
protected:
    TemporaryFolder folder_;
    // Members are built in the order declared and destroyed in reverse: folder_ must come first
    // because this path is taken from it, and it outlives both overrides.
    ScopedEnvironment data_{"XDG_DATA_HOME", (folder_ / "data").string()};
    platform::ScopedBundleOverride bundle_{{"app.corvane.Test", "2.3.1"}};
};

TEST_F(ApplicationFolder, IsTheBundleIdentifierUnderApplicationSupportAndIsMadeOnlyOnRequest) {
    ApplicationFolderManager manager;
    EXPECT_EQ(manager.appSupportUrl, folder_ / "data" / "app.corvane.Test");
    // Even the parent is absent, so neither building the manager nor reading its path touches the
    // disk.
    EXPECT_FALSE(fs::exists(folder_ / "data"));

    manager.createDirectory();
    EXPECT_TRUE(fs::is_directory(manager.appSupportUrl));
    writeFile(manager.appSupportUrl / "kept.txt", "x");
    // A second call on an existing folder must leave its contents alone.
    manager.createDirectory();
    EXPECT_TRUE(fs::exists(manager.appSupportUrl / "kept.txt"));
}

TEST_F(ApplicationFolder, ACreationThatFailsIsIgnored) {
    // A regular file in the parent's place makes creation fail whatever rights the tests run with,
    // which permission bits would not do for root.
    writeFile(folder_ / "data", "a file where the folder should be");
    ApplicationFolderManager manager;
    manager.createDirectory();
    EXPECT_FALSE(fs::exists(manager.appSupportUrl));
}

TEST_F(ApplicationFolder, DeleteFileRemovesOnlyThatFileAndIgnoresAMissingOne) {
    ApplicationFolderManager manager;
    writeFile(manager.appSupportUrl / "screen_latest.png", "png");
    writeFile(manager.appSupportUrl / "other.png", "png");

    manager.deleteFile("screen_latest.png");
    EXPECT_FALSE(fs::exists(manager.appSupportUrl / "screen_latest.png"));
    EXPECT_TRUE(fs::exists(manager.appSupportUrl / "other.png"));
    manager.deleteFile("screen_latest.png");
    manager.deleteFile("never-there.png");
    EXPECT_TRUE(fs::exists(manager.appSupportUrl / "other.png"));
}

TEST_F(ApplicationFolder, DeleteFileRemovesALinkNotItsTarget) {
    ApplicationFolderManager manager;
    writeFile(folder_ / "elsewhere.png", "keep me");
    // Creating a symlink does not create its parent folders, so the folder has to exist first.
    fs::create_directories(manager.appSupportUrl);
    fs::create_symlink(folder_ / "elsewhere.png", manager.appSupportUrl / "screen_latest.png");

    manager.deleteFile("screen_latest.png");
    // A plain exists() would follow the link and test its target; symlink_status looks at the link
    // itself.
    EXPECT_FALSE(fs::exists(fs::symlink_status(manager.appSupportUrl / "screen_latest.png")));
    EXPECT_TRUE(fs::exists(folder_ / "elsewhere.png"));
}

TEST(AppBundle, ReportsTheMainBundleOrTheFallbacks) {
    {
        platform::ScopedBundleOverride bundle({"org.example.Reader", "4.5"});
        EXPECT_EQ(appBundleIdentifier(), "org.example.Reader");
        EXPECT_EQ(bundleShortVersion(), "4.5");
    }
    // An absent identifier and an empty one must both lead to the fallback.
    for (const auto& identifier : {std::optional<std::string>(), std::optional<std::string>("")}) {
        platform::ScopedBundleOverride bundle({identifier, ""});
        EXPECT_EQ(appBundleIdentifier(), "app.corvane.Corvane");
        EXPECT_EQ(bundleShortVersion(), "1.0.0");
    }
}

TEST(AppBundle, TheFallbackIdentifierMayNameAFolder) {
    // The fallback has to pass the validation unchanged, since it becomes a folder name under the
    // data root.
    EXPECT_EQ(corvane::validatedBundleIdentifier(std::string(kFallbackBundleIdentifier)), kFallbackBundleIdentifier);
    platform::ScopedBundleOverride bundle({std::nullopt, ""});
    TemporaryFolder folder;
    ScopedEnvironment data("XDG_DATA_HOME", folder.path().string());
    EXPECT_EQ(ApplicationFolderManager().appSupportUrl, folder / "app.corvane.Corvane");
}

}  // namespace
}  // namespace corvane::helpers
