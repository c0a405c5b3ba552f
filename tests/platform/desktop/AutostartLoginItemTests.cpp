/*
 * Checks how a program is put into, and taken out of, the session's autostart folder. The first
 * two suites cover the text level, where DesktopEntryText turns a program path into an Exec value
 * and splits such a value back into arguments. The others run an AutostartLoginItem on a folder
 * inside a temporary one and compare what setEnabled leaves on disk with what isEnabled then reads
 * from it. The last group repeats this as an unprivileged user in a folder that user may not
 * write.
 */
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/desktop/DesktopEntryText.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform::desktop {
namespace {

namespace fs = std::filesystem;
using corvane::test::CaseName;
using corvane::test::namesIn;
using corvane::test::readFile;
using corvane::test::runUnprivileged;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

const fs::path kExecutable = "/opt/corvane/bin/corvane";

struct ExecCase {
    const char* name;
    std::string program;
    std::string written;  // the Exec value in the file
};

class ExecValue : public ::testing::TestWithParam<ExecCase> {};

// Each program path is written as the file format wants it and reads back as the same path.
TEST_P(ExecValue, IsQuotedEscapedAndReadsBack) {
    // Writing and reading are checked against the same text, so an error made alike in both
    // directions still shows up in the comparison with row.written.
    const auto& row = GetParam();
    EXPECT_EQ(DesktopEntryText::execValue(row.program), row.written);
    EXPECT_EQ(DesktopEntryText::execArguments(row.written), std::vector<std::string>{row.program});
}

// Two layers of escaping lie on top of each other. Inside the quotes a double quote, dollar,
// backquote or backslash gets a backslash, and the string layer then doubles each backslash: a"b
// becomes a\"b and then a\\"b, and the single backslash in a\b ends up as four. A newline needs
// only the string layer and becomes \n, and a percent sign is doubled because a single one begins
// a field code.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecValue,
    ::testing::Values(ExecCase{"Plain", "/usr/bin/corvane", R"("/usr/bin/corvane")"},
                      ExecCase{"Spaces", "/home/me/My Apps/corvane", R"("/home/me/My Apps/corvane")"},
                      ExecCase{"DoubleQuote", R"(/opt/a"b/corvane)", R"("/opt/a\\"b/corvane")"},
                      ExecCase{"Dollar", "/opt/$HOME/corvane", R"("/opt/\\$HOME/corvane")"},
                      ExecCase{"Backquote", "/opt/`id`/corvane", R"("/opt/\\`id\\`/corvane")"},
                      ExecCase{"Backslash", R"(/opt/a\b/corvane)", R"("/opt/a\\\\b/corvane")"},
                      ExecCase{"Percent", "/opt/100%F/corvane", R"("/opt/100%%F/corvane")"},
                      ExecCase{"SingleQuoteAndShellSigns", "/opt/it's;a|b&c/corvane", R"("/opt/it's;a|b&c/corvane")"},
                      ExecCase{"Newline", "/opt/a\nb/corvane", R"("/opt/a\nb/corvane")"}),
    CaseName());

struct ArgumentsCase {
    const char* name;
    std::string value;
    std::optional<std::vector<std::string>> arguments;
};

class ExecArguments : public ::testing::TestWithParam<ArgumentsCase> {};

// Exec values as other programs write them.
TEST_P(ExecArguments, AreSplitLikeTheSessionSplitsThem) {
    EXPECT_EQ(DesktopEntryText::execArguments(GetParam().value), GetParam().arguments);
}

// String escapes are undone before the value is split, so \s parts /opt/x\sy/corvane into two
// arguments but stays a plain space inside quotes. A field code such as %F is kept as an argument,
// while %% becomes one percent sign. An empty value gives an empty list; a quote left open gives
// no list at all.
INSTANTIATE_TEST_SUITE_P(
    Values, ExecArguments,
    ::testing::Values(
        ArgumentsCase{"BareNameWithFieldCode", "corvane %F", std::vector<std::string>{"corvane", "%F"}},
        ArgumentsCase{"QuotedProgramAndOption", R"("/opt/x y/corvane"  --hidden)",
                      std::vector<std::string>{"/opt/x y/corvane", "--hidden"}},
        ArgumentsCase{"QuoteInsideAWord", R"(/opt/"x y"/corvane)", std::vector<std::string>{"/opt/x y/corvane"}},
        ArgumentsCase{"StringEscapedSpaceSplits", R"(/opt/x\sy/corvane)", std::vector<std::string>{"/opt/x", "y/corvane"}},
        ArgumentsCase{"StringEscapedSpaceInQuotes", R"("/opt/x\sy/corvane")", std::vector<std::string>{"/opt/x y/corvane"}},
        ArgumentsCase{"DoubledPercent", "corvane --progress=50%%", std::vector<std::string>{"corvane", "--progress=50%"}},
        ArgumentsCase{"Empty", "", std::vector<std::string>{}},
        ArgumentsCase{"OpenQuote", R"("/opt/corvane)", std::nullopt}),
    CaseName());

// A temporary autostart folder and an item of a program at kExecutable.
class AutostartLoginItemTest : public ::testing::Test {
protected:
    // The fixture creates neither config nor autostart, so a test that turns the item on also
    // covers making the folders.
    fs::path folder() const { return home_ / "config" / "autostart"; }
    fs::path entry() const { return folder() / "corvane.desktop"; }
    // Each call builds a new item on the same folder, so a state seen through a second item must
    // have come from the file.
    AutostartLoginItem item(fs::path executable = kExecutable) const {
        return AutostartLoginItem(folder(), "corvane.desktop", std::move(executable), "Corvane");
    }

    TemporaryFolder home_;
};

TEST_F(AutostartLoginItemTest, TurningOnWritesAnEntryThatStartsTheProgram) {
    auto loginItem = item();
    EXPECT_FALSE(loginItem.isEnabled());
    ASSERT_TRUE(loginItem.setEnabled(true));  // the folder does not exist yet
    EXPECT_TRUE(loginItem.isEnabled());
    EXPECT_EQ(readFile(entry()),
              "[Desktop Entry]\nType=Application\nName=Corvane\nExec=\"/opt/corvane/bin/corvane\"\n"
              "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    // The mask keeps just the permission bits, and the mode must be 0644: the owner may write,
    // everybody may read.
    EXPECT_EQ(fs::status(entry()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // A single name in the folder shows that no temporary file was left beside the entry.
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"corvane.desktop"});
}

TEST_F(AutostartLoginItemTest, APathWithSpacesAndQuotesIsWrittenSoTheSessionFindsIt) {
    const fs::path executable = R"(/home/me/My "Best" Apps/$bin/corvane)";
    ASSERT_TRUE(item(executable).setEnabled(true));
    const auto contents = readFile(entry());
    // In the file itself the value reads \\"Best\\" and \\$bin, since the C++ literal doubles
    // every backslash once more.
    EXPECT_NE(contents.find("\nExec=\"/home/me/My \\\\\"Best\\\\\" Apps/\\\\$bin/corvane\"\n"), std::string::npos)
        << contents;
    EXPECT_TRUE(item(executable).isEnabled());
    // The path up to its first space must not count as the program; it would if the written value
    // were split there.
    EXPECT_FALSE(item("/home/me/My").isEnabled());
}

TEST_F(AutostartLoginItemTest, TurningOffRemovesTheEntry) {
    auto loginItem = item();
    ASSERT_TRUE(loginItem.setEnabled(true));
    ASSERT_TRUE(loginItem.setEnabled(false));
    EXPECT_FALSE(loginItem.isEnabled());
    EXPECT_TRUE(namesIn(folder()).empty());
    // Turning off what is already off succeeds, although there is no file to remove.
    EXPECT_TRUE(loginItem.setEnabled(false));  // already off
}

struct FoundEntryCase {
    const char* name;
    std::string contents;
    bool startsAtLogin;
};

// Takes the folder and item helpers from the fixture and adds the parameter, so the rows can run
// on the same setup.
class FoundEntry : public AutostartLoginItemTest, public ::testing::WithParamInterface<FoundEntryCase> {};

// What an entry left in the folder (by us, the user or the session's settings) means.
TEST_P(FoundEntry, ReadsAsOnOnlyWhenItStartsUs) {
    writeFile(entry(), GetParam().contents);
    EXPECT_EQ(item().isEnabled(), GetParam().startsAtLogin);
}

// An entry counts as on when its Exec starts our program and nothing in the same group turns it
// off. The bare name in "corvane %F" is accepted, but /tmp/corvane is not, because a full path has
// to be ours. Keys in other groups and in comments have no effect: Hidden=true under [Desktop
// Action x] leaves the entry on, and an Exec under [Other] does not turn it on. Text that cannot
// be parsed reads as off.
INSTANTIATE_TEST_SUITE_P(
    Entries, FoundEntry,
    ::testing::Values(
        FoundEntryCase{"Ours", "[Desktop Entry]\nType=Application\nExec=\"/opt/corvane/bin/corvane\"\n", true},
        FoundEntryCase{"OursUnquotedWithBlanksAroundTheEquals",
                       "[Desktop Entry]\nExec = /opt/corvane/bin/corvane\n", true},
        FoundEntryCase{"TheMenuEntryCopied", "[Desktop Entry]\nName=Corvane\nExec=corvane %F\n", true},
        FoundEntryCase{"Hidden", "[Desktop Entry]\nExec=\"/opt/corvane/bin/corvane\"\nHidden=true\n", false},
        FoundEntryCase{"TurnedOffInGnome",
                       "[Desktop Entry]\nExec=\"/opt/corvane/bin/corvane\"\nX-GNOME-Autostart-enabled=false\n", false},
        FoundEntryCase{"TurnedOnInGnome",
                       "[Desktop Entry]\nExec=\"/opt/corvane/bin/corvane\"\nX-GNOME-Autostart-enabled=true\n", true},
        FoundEntryCase{"HiddenOnlyInAnotherGroup",
                       "[Desktop Entry]\nExec=\"/opt/corvane/bin/corvane\"\n[Desktop Action x]\nHidden=true\n", true},
        FoundEntryCase{"HiddenCommentedOut", "[Desktop Entry]\nExec=/opt/corvane/bin/corvane\n# Hidden=true\n", true},
        FoundEntryCase{"AnotherProgram", "[Desktop Entry]\nExec=/usr/bin/other-corvane\n", false},
        FoundEntryCase{"ASameNamedProgramElsewhere", "[Desktop Entry]\nExec=/tmp/corvane\n", false},
        FoundEntryCase{"ExecOutsideTheGroup", "[Other]\nExec=/opt/corvane/bin/corvane\n", false},
        FoundEntryCase{"OpenQuote", "[Desktop Entry]\nExec=\"/opt/corvane/bin/corvane\n", false},
        FoundEntryCase{"NotAnEntry", std::string(1000, '\x01'), false}),
    CaseName());

// Turning on over an entry that is off, or someone else's, leaves exactly our entry, and no
// temporary file, behind.
TEST_F(AutostartLoginItemTest, TurningOnReplacesAnEntryThatIsOff) {
    for (const std::string found : {"[Desktop Entry]\nExec=\"/opt/corvane/bin/corvane\"\nHidden=true\n",
                                     "[Desktop Entry]\nExec=/usr/bin/other-program\n"}) {
        writeFile(entry(), found);
        auto loginItem = item();
        ASSERT_TRUE(loginItem.setEnabled(true)) << found;
        EXPECT_TRUE(loginItem.isEnabled()) << found;
        // The old file must be replaced, not added to: a Hidden=true left behind would keep the
        // entry off.
        EXPECT_EQ(readFile(entry()).find("Hidden"), std::string::npos);
        EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"corvane.desktop"});
    }
}

TEST_F(AutostartLoginItemTest, TurningOffLeavesSomeoneElsesEntryAlone) {
    const std::string other = "[Desktop Entry]\nExec=/usr/bin/other-program\n";
    writeFile(entry(), other);
    // Another program's entry already means off for us, so the call reports success without
    // touching the file.
    EXPECT_TRUE(item().setEnabled(false));
    EXPECT_EQ(readFile(entry()), other);
}

// The folder belongs to root and may not be written by the unprivileged user the item runs as.
class ReadOnlyAutostartFolder : public AutostartLoginItemTest {
protected:
    // Mode 0755 on every level lets the other user reach and list the folder but not create or
    // remove anything in it. The temporary folder itself is included, as a closed parent would
    // hide the entry and change what isEnabled reads.
    void SetUp() override {
        fs::create_directories(folder());
        for (const auto& path : {home_.path(), home_.path() / "config", folder()}) {
            fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        }
    }

    // Returns both results in one text: "failed on" means that setEnabled returned false and the
    // entry still reads as on. The change is made before the state is read, so the second word
    // describes what is left afterwards.
    std::string changeAsUnprivileged(bool enabled) {
        return runUnprivileged([this, enabled] {
            auto loginItem = item();
            const bool changed = loginItem.setEnabled(enabled);
            return std::string(changed ? "changed" : "failed") + (loginItem.isEnabled() ? " on" : " off");
        });
    }
};

TEST_F(ReadOnlyAutostartFolder, TurningOnFailsAndWritesNothing) {
    EXPECT_EQ(changeAsUnprivileged(true), "failed off");
    EXPECT_TRUE(namesIn(folder()).empty());
}

TEST_F(ReadOnlyAutostartFolder, TurningOffFailsAndKeepsTheEntry) {
    // The entry is made with the test's own rights. Removing a file needs write permission on its
    // folder, not on the file, so the folder's mode is what stops the unprivileged user.
    ASSERT_TRUE(item().setEnabled(true));
    const auto before = readFile(entry());
    EXPECT_EQ(changeAsUnprivileged(false), "failed on");
    EXPECT_EQ(readFile(entry()), before);
}

TEST_F(ReadOnlyAutostartFolder, AMissingFolderThatCannotBeMadeFails) {
    // The parent folder is read-only for that user as well, so autostart cannot be created again.
    fs::remove(folder());
    EXPECT_EQ(changeAsUnprivileged(true), "failed off");
    EXPECT_FALSE(fs::exists(folder()));
}

}  // namespace
}  // namespace platform::desktop
