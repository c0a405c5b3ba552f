/*
 * Checks a settings store kept in a file: where the file lies, that it and its new folders are
 * closed to other users, and that values come back unchanged. The tests write through one
 * QSettingsUserDefaults and then look at the file's mode or text, or open a second store on the
 * same path. The first store is destroyed before the second opens, so what the second reads must
 * have come from the file.
 */
#include "platform/desktop/QSettingsUserDefaults.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace platform {
namespace {

using corvane::testing::ScopedEnvironment;
using corvane::testing::TemporaryFolder;
using corvane::testing::writeFile;

// Gives 0 when stat fails, so a missing file shows up as a wrong mode in the comparisons with 0600
// and 0700.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return 0;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
    // file's 0100600 becomes 0600.
    return status.st_mode & 07777;
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class QSettingsStore : public ::testing::Test {
protected:
    // Must be declared before file, whose initializer uses it.
    TemporaryFolder folder;
    std::filesystem::path file = folder / "config" / "app.test.Corvane.conf";
};

TEST_F(QSettingsStore, TheStandardFileIsNamedByTheBundleIdentifier) {
    ScopedBundleOverride bundle({"app.test.Corvane", "1.0"});
    ScopedEnvironment home("HOME", (folder / "home").string());
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", (folder / "xdg").string());
        EXPECT_EQ(QSettingsUserDefaults::standardFile(), folder / "xdg" / "app.test.Corvane.conf");
    }
    // Unset, empty and relative values fall back to .config under HOME, since the XDG rules accept
    // absolute paths only.
    for (const std::optional<std::string>& ignored : {std::optional<std::string>(), std::optional<std::string>(""),
                                                      std::optional<std::string>("relative/config")}) {
        ScopedEnvironment config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(QSettingsUserDefaults::standardFile(), folder / "home" / ".config" / "app.test.Corvane.conf");
    }
}

TEST_F(QSettingsStore, NoFileWithoutAUsableBundleIdentifier) {
    // The identifier becomes part of a file name, so .. and app/../../x must not lead out of the
    // folder. A missing, an empty and a spaced identifier are refused as well.
    for (const std::optional<std::string>& identifier :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>(".."),
          std::optional<std::string>("app/../../x"), std::optional<std::string>("app id")}) {
        ScopedBundleOverride bundle({identifier, "1.0"});
        try {
            (void)QSettingsUserDefaults::standardFile();
            ADD_FAILURE() << "accepted " << identifier.value_or("(none)");
        } catch (const Error& error) {
            EXPECT_EQ(error.domain(), NSCocoaErrorDomain);
            EXPECT_EQ(error.code(), 514);
        }
    }
}

TEST_F(QSettingsStore, FileAndNewFoldersArePrivate) {
    const auto deepFile = folder / "config" / "deeper" / "app.test.Corvane.conf";
    QSettingsUserDefaults defaults(deepFile);
    // The test makes neither folder, so this first write has to create both along with the file.
    defaults.set("clipboardKey", std::string("recognized text"));
    EXPECT_EQ(modeOf(deepFile), 0600u);
    EXPECT_EQ(modeOf(folder / "config"), 0700u);
    EXPECT_EQ(modeOf(folder / "config" / "deeper"), 0700u);
    // A second write must not widen the mode, for instance by putting a new file in place of the
    // old one.
    defaults.set("clipboardKey", std::string("more text"));
    EXPECT_EQ(modeOf(deepFile), 0600u);
}

TEST_F(QSettingsStore, AReadableFileIsMadePrivateAndRead) {
    writeFile(file, "[General]\nLineSettings=false\nttsSpeedRate=200\n");
    // Sets the mode outright, whatever the umask gave, so that the store meets a file that others
    // can read.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    QSettingsUserDefaults defaults(file);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(defaults.boolValue("LineSettings"), false);
    EXPECT_EQ(defaults.integerValue("ttsSpeedRate"), 200);
}

TEST_F(QSettingsStore, ADeletedFileComesBackPrivate) {
    QSettingsUserDefaults defaults(file);
    defaults.set("keepHistoryKey", true);
    // The store is still open, so the next set has to make the file anew with mode 0600 and cannot
    // rely on what was done at opening.
    std::filesystem::remove(file);
    defaults.set("clipboardKey", std::string("secret"));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_NE(contentsOf(file).find("secret"), std::string::npos);
}

TEST_F(QSettingsStore, ValuesSurviveARestart) {
    // Many of these texts hold signs with a meaning in the file: commas make lists, semicolons
    // start comments, @ starts typed values, backslashes escape and outer spaces are trimmed. The
    // text true must come back as text.
    const std::vector<std::string> texts{
        "",
        "plain",
        "two\nlines\r\nand a tab\t",
        "comma, separated,words,",
        "  leading and trailing  ",
        "\"quoted\" and 'single'",
        "semi;colon # hash = equals",
        "back\\slash",
        "@Variant(not really)",
        "true",
        "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x91\x8D",
        "[General]",
    };
    // The 64-bit limits would be lost on the way through a 32-bit integer, and the maximum also
    // through a double.
    const std::vector<std::int64_t> numbers{0, -1, 180, std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max()};
    {
        QSettingsUserDefaults defaults(file);
        for (std::size_t i = 0; i < texts.size(); ++i) defaults.set("text" + std::to_string(i), texts[i]);
        for (std::size_t i = 0; i < numbers.size(); ++i) defaults.set("number" + std::to_string(i), numbers[i]);
        defaults.set("yes", true);
        defaults.set("no", false);
    }
    QSettingsUserDefaults reopened(file);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reopened.stringValue("text" + std::to_string(i)), texts[i]) << i;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(reopened.integerValue("number" + std::to_string(i)), numbers[i]) << i;
    }
    EXPECT_EQ(reopened.boolValue("yes"), true);
    EXPECT_EQ(reopened.boolValue("no"), false);
}

TEST_F(QSettingsStore, RemovedAndRegisteredValuesAreNotInTheFile) {
    {
        QSettingsUserDefaults defaults(file);
        // A registered default answers reads in this store but is not saved, so the reopened store
        // has no value for LineSettings.
        defaults.registerDefaults({{"LineSettings", true}});
        defaults.set("clipboardKey", std::string("old"));
        defaults.removeObject("clipboardKey");
        EXPECT_FALSE(defaults.object("clipboardKey"));
        EXPECT_EQ(defaults.boolValue("LineSettings"), true);
    }
    QSettingsUserDefaults reopened(file);
    EXPECT_FALSE(reopened.object("clipboardKey"));
    EXPECT_FALSE(reopened.object("LineSettings"));
}

TEST_F(QSettingsStore, AHandWrittenListReadsAsNoValue) {
    // QSettings takes an unquoted comma as the mark of a list. The store then gives no value
    // rather than a joined or shortened text.
    writeFile(file, "[General]\nCustomWords=alpha, beta\n");
    QSettingsUserDefaults defaults(file);
    EXPECT_FALSE(defaults.stringValue("CustomWords"));
}

TEST_F(QSettingsStore, ThreadsWriteAtOnce) {
    {
        QSettingsUserDefaults defaults(file);
        std::vector<std::thread> threads;
        // Each thread has its own key and must read back its own last write while the other five
        // use the same store. A write to the file that lost another thread's key would show after
        // reopening.
        for (int t = 0; t < 6; ++t) {
            threads.emplace_back([&defaults, t] {
                for (std::int64_t i = 0; i < 15; ++i) {
                    defaults.set("thread" + std::to_string(t), i);
                    EXPECT_EQ(defaults.integerValue("thread" + std::to_string(t)), i);
                }
            });
        }
        // The threads hold a reference to defaults, so they must end before it is destroyed.
        for (auto& thread : threads) thread.join();
    }
    QSettingsUserDefaults reopened(file);
    // i runs from 0 to 14, so 14 is the last value each thread wrote.
    for (int t = 0; t < 6; ++t) EXPECT_EQ(reopened.integerValue("thread" + std::to_string(t)), 14);
}

}  // namespace
}  // namespace platform
