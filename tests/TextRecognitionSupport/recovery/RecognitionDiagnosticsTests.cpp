#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "platform/foundation/SystemInformation.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Cache = RecognitionDiagnostics::E5RTCache;
using test::ScopedEnvironment;
using test::TemporaryFolder;
using test::writeFile;

// The members depend on their order: the folder must exist before the environment variable and the
// cache path are built from it, and it is removed after the variable is restored.
class InspectE5RTCache : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ScopedEnvironment caches{"XDG_CACHE_HOME", (folder / "Caches").string()};
    std::filesystem::path cacheFolder = folder / "Caches" / "app.corvane.Corvane" / "com.apple.e5rt.e5bundlecache";

    static Cache inspect(std::optional<std::string> identifier = "app.corvane.Corvane") {
        return RecognitionDiagnostics::inspectE5RTCache(identifier);
    }
};

TEST_F(InspectE5RTCache, ReportsWhatTheFolderHolds) {
    EXPECT_EQ(inspect(), Cache{Cache::notFound{}});
    std::filesystem::create_directories(cacheFolder);
    // The flag in present says whether the folder is empty. A hidden file is enough to turn it to
    // false.
    EXPECT_EQ(inspect(), Cache{Cache::present{true}});
    writeFile(cacheFolder / ".only-hidden", "x");
    EXPECT_EQ(inspect(), Cache{Cache::present{false}});
    EXPECT_TRUE(std::filesystem::exists(cacheFolder / ".only-hidden")) << "inspection changes nothing";
}

TEST_F(InspectE5RTCache, NamesFailuresByDomainAndCode) {
    EXPECT_EQ(inspect(std::nullopt), Cache{Cache::bundleIdentifierUnavailable{}});
    EXPECT_EQ(inspect(""), Cache{Cache::bundleIdentifierUnavailable{}});
    // A slash would split the identifier into two path components, so it is refused with an error
    // and no folder is looked up.
    EXPECT_EQ(inspect("bad/identifier"), (Cache{Cache::inspectionFailed{"TextRecognitionSupport.CacheResetError", 1}}));

    writeFile(cacheFolder, "a file where the folder belongs");
    // A plain file in the folder's place is a failed inspection, which is kept apart from a folder
    // that does not exist.
    EXPECT_EQ(inspect(), (Cache{Cache::inspectionFailed{"NSPOSIXErrorDomain", ENOTDIR}}));
}

TEST(CpuBrand, AppliesTheBrandChecks) {
    TemporaryFolder folder;
    // Spaces around the name are trimmed, and a blank name counts as none. The byte C3 opens a
    // two-byte UTF-8 sequence that the following space breaks, so that name is rejected. The
    // explicit length 12 keeps the embedded null in the input, and the name ends there. 1023
    // characters pass and 1024 do not.
    struct Case {
        std::string value;
        std::optional<std::string> expected;
    } cases[] = {
        {"  AMD EPYC 7B13 64-Core Processor  ", "AMD EPYC 7B13 64-Core Processor"},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"Bad \xC3 byte", std::nullopt},
        {std::string("Before\0After", 12), "Before"},
        {std::string(1023, 'x'), std::string(1023, 'x')},
        {std::string(1024, 'x'), std::nullopt},
    };
    for (const auto& c : cases) {
        writeFile(folder / "cpuinfo", "processor\t: 0\nmodel name\t: " + c.value + "\n");
        EXPECT_EQ(RecognitionDiagnostics::cpuBrand(folder / "cpuinfo"), c.expected) << c.value.size();
    }
    // A file that cannot be found gives no name, the same as an unusable one.
    EXPECT_EQ(RecognitionDiagnostics::cpuBrand(folder / "missing"), std::nullopt);
}

TEST(CurrentHardware, TakesDisplayCountsFromTheDesktopAndNeverAnIdentifier) {
    // No provider of display counts is set yet, so the count is unknown and not zero.
    EXPECT_EQ(RecognitionDiagnostics::currentHardware().onlineDisplayCount, std::nullopt);

    struct Displays : platform::DisplayCounts {
        std::optional<std::uint32_t> onlineDisplayCount() const override { return 3; }
        // One count is known and the other is not, which shows that each is taken over on its own.
        std::optional<std::uint32_t> activeDisplayCount() const override { return std::nullopt; }
    };
    platform::setDisplayCounts(std::make_shared<Displays>());
    auto hardware = RecognitionDiagnostics::currentHardware();
    // The provider is global, so it is removed straight after the reading and before the checks.
    platform::setDisplayCounts(nullptr);
    EXPECT_EQ(hardware.onlineDisplayCount, 3U);
    EXPECT_EQ(hardware.activeDisplayCount, std::nullopt);
    EXPECT_EQ(hardware.chip, RecognitionDiagnostics::cpuBrand());
}

TEST(StateLabels, NameEveryAttemptState) {
    // These letters are the values that an attempt's state field takes in the recovery tests.
    const std::map<std::string, std::string> expected{{"C", "configuration failed"}, {"E", "recognition failed"},
                                                      {"S", "skipped"},              {"O", "succeeded"},
                                                      {"N", "no text"}};
    EXPECT_EQ(RecognitionDiagnostics::stateLabels(), expected);
}

}  // namespace
}  // namespace corvane
