/*
 * Checks where Folders places caches, application data and configuration under the XDG base
 * directory rules. An absolute XDG variable is used as it is; an unset, empty or relative one
 * falls back to a folder below HOME. Each test sets the variables through ScopedEnvironment
 * objects before it asks, since the answers depend on the environment of the moment.
 */
#include "platform/foundation/Folders.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using corvane::test::ScopedEnvironment;

struct FolderCase {
    const char* name;
    // nullopt leaves the variable unset, which is a different case from an empty string.
    std::optional<std::string> cacheHome;
    std::optional<std::string> dataHome;
    std::string expectedCaches;
    std::string expectedSupport;
};

class FoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FoldersTest, FollowTheBaseDirectoryRules) {
    const auto& c = GetParam();
    // A fixed HOME keeps the fallback paths the same on every machine.
    ScopedEnvironment home("HOME", "/home/tester");
    ScopedEnvironment caches("XDG_CACHE_HOME", c.cacheHome);
    ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(Folders::userCaches(), c.expectedCaches);
    EXPECT_EQ(Folders::userApplicationSupport(), c.expectedSupport);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldersTest,
    ::testing::Values(
        FolderCase{"Unset", std::nullopt, std::nullopt, "/home/tester/.cache", "/home/tester/.local/share"},
        FolderCase{"Absolute", "/var/tmp/c", "/srv/data", "/var/tmp/c", "/srv/data"},
        FolderCase{"RelativeIgnored", "cache", "./data", "/home/tester/.cache", "/home/tester/.local/share"},
        FolderCase{"EmptyIgnored", "", "", "/home/tester/.cache", "/home/tester/.local/share"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Folders, ConfigurationFollowsTheSameRules) {
    ScopedEnvironment home("HOME", "/home/tester");
    {
        // Confined to a block so that the absolute value is gone before the relative one is tried.
        ScopedEnvironment config("XDG_CONFIG_HOME", "/etc/xdg-user");
        EXPECT_EQ(Folders::userConfiguration(), "/etc/xdg-user");
    }
    ScopedEnvironment config("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Folders::userConfiguration(), "/home/tester/.config");
}

TEST(Folders, WithoutHomeTheAccountDatabaseNamesTheHomeFolder) {
    ScopedEnvironment home("HOME", std::nullopt);
    ScopedEnvironment caches("XDG_CACHE_HOME", std::nullopt);
    const auto folder = Folders::userCaches();
    // The home folder now depends on the account running the tests, so only the form of the path
    // can be checked: absolute and ending in ".cache".
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_EQ(folder.filename(), ".cache");
}

}  // namespace
}  // namespace platform
