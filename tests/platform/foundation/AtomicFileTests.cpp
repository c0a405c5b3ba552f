/*
 * Exercises writeFileAtomically and removeStaleTemporaries on real files in temporary folders.
 * Outcomes are turned into text by outcomeOf and compared with posix(), so the same check also
 * works in an unprivileged child that hands back a string. Beyond the outcome, the tests inspect
 * the folder's names, modes and contents to show that a write either replaces the file whole or
 * changes nothing, and leaves no temporary behind. The sweeping tests set file ages with makeOld,
 * since age helps decide what is removed.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Error.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::test::runUnprivileged;
using corvane::test::TemporaryFolder;
using corvane::test::thrownError;
using corvane::test::fileMode;
using corvane::test::namesIn;
using corvane::test::readFile;
using corvane::test::writeFile;

// "ok", or the domain and code of the error the write threw (as text, so that it can come
// back from an unprivileged child).
std::string outcomeOf(const fs::path& file, std::string_view contents, mode_t mode = 0600,
                      FileDurability durability = FileDurability::flushed) {
    const auto error = thrownError([&] { writeFileAtomically(file, contents, mode, durability); });
    return error ? error->domain() + " " + std::to_string(error->code()) : "ok";
}

// The text outcomeOf gives for an errno value: posix(ENOENT) is "NSPOSIXErrorDomain 2".
std::string posix(int code) { return "NSPOSIXErrorDomain " + std::to_string(code); }

TEST(AtomicFile, WritesTheContentsAtTheModeWhateverTheUmask) {
    TemporaryFolder folder;
    const auto file = folder / "settings.conf";
    // The explicit length keeps what follows the zero byte: 6 + 1 + 3 + 1 + 4 = 15.
    const std::string contents("binary\0and\ntext", 15);
    for (const auto durability : {FileDurability::flushed, FileDurability::cached}) {
        for (const mode_t umask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
            for (const mode_t mode : {mode_t{0600}, mode_t{0644}}) {
                // The umask belongs to the whole process, so it is put back straight after the
                // write. The check in between is an EXPECT, which does not return early and skip
                // that. A umask of 077 would cut 0644 down to 0600 if the mode were only passed to
                // open().
                const mode_t previous = ::umask(umask);
                EXPECT_EQ(outcomeOf(file, contents, mode, durability), "ok");
                ::umask(previous);
                EXPECT_EQ(fileMode(file), mode) << std::oct << umask << " " << mode;
                EXPECT_EQ(readFile(file), contents);
            }
        }
    }
    EXPECT_EQ(outcomeOf(file, ""), "ok");
    EXPECT_EQ(readFile(file), "");
    // After 2 * 3 * 2 = 12 writes in the loops and the empty one, no temporary name may remain.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"settings.conf"});
}

TEST(AtomicFile, ReplacesTheFileInsteadOfWritingIntoIt) {
    TemporaryFolder folder;
    const auto file = folder / "settings.conf";
    writeFile(file, "old contents");
    // A second name for the old file: a write into it would show there too.
    fs::create_hard_link(file, folder / "old.conf");
    EXPECT_EQ(outcomeOf(file, "new"), "ok");
    EXPECT_EQ(readFile(file), "new");
    // The old file lives on under its second name, so "settings.conf" must now lead to a different
    // file.
    EXPECT_EQ(readFile(folder / "old.conf"), "old contents");
}

TEST(AtomicFile, AReaderAlwaysSeesOneWholeVersion) {
    TemporaryFolder folder;
    const auto file = folder / "settings.conf";
    // The two versions differ in length and in letter, so a shortened or mixed read equals neither
    // of them.
    const std::string longer(1 << 20, 'a');
    const std::string shorter(300000, 'b');
    // The file must exist before the reader starts, or its first read could find nothing and count
    // as torn.
    ASSERT_EQ(outcomeOf(file, shorter), "ok");
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (writing) {
            const auto seen = readFile(file);
            if (seen != longer && seen != shorter) ++torn;
        }
    });
    // Left in the cache or flushed, a write is renamed into place whole.
    for (int i = 0; i < 100; ++i) {
        // Four rounds cover each pairing: longer flushed, shorter flushed, longer cached, shorter
        // cached.
        const auto durability = i % 4 < 2 ? FileDurability::flushed : FileDurability::cached;
        ASSERT_EQ(outcomeOf(file, i % 2 == 0 ? longer : shorter, 0600, durability), "ok");
    }
    // The reader loops until this is cleared, so join() would never return if it came first.
    writing = false;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"settings.conf"});
}

// One kind of item at the target path: how to make it, and the errno the write must report. `make`
// is a plain function pointer, so its lambdas cannot capture anything.
struct InTheWay {
    const char* name;
    void (*make)(const fs::path& file);
    int error;
};

void PrintTo(const InTheWay& c, std::ostream* os) { *os << c.name; }

class ThingsInTheWay : public ::testing::TestWithParam<InTheWay> {};

// Everything in `folder`, with link targets and file contents.
std::string describe(const fs::path& folder) {
    std::string text;
    for (const auto& name : namesIn(folder)) {
        const auto path = folder / name;
        text += name + " " + std::to_string(fileMode(path));
        // Links are tested first because is_regular_file follows them and would report the
        // target's contents. Other kinds, such as a fifo, get only a name and mode; reading a fifo
        // could block.
        if (fs::is_symlink(path)) text += " -> " + fs::read_symlink(path).string();
        else if (fs::is_regular_file(path)) text += " = " + readFile(path);
        text += "\n";
    }
    return text;
}

TEST_P(ThingsInTheWay, AreNeitherFollowedNorReplaced) {
    TemporaryFolder folder;
    const auto file = folder / "settings.conf";
    // Present in every case, so that a write passing through the link would show up as a change in
    // describe().
    writeFile(folder / "target.conf", "the target");
    GetParam().make(file);
    const auto before = describe(folder.path());
    EXPECT_EQ(outcomeOf(file, "new"), posix(GetParam().error));
    EXPECT_EQ(describe(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ThingsInTheWay,
    ::testing::Values(
        InTheWay{"LinkToARegularFile",
                 [](const fs::path& file) { fs::create_symlink(file.parent_path() / "target.conf", file); }, ELOOP},
        InTheWay{"DanglingLink", [](const fs::path& file) { fs::create_symlink(file.parent_path() / "none", file); },
                 ELOOP},
        InTheWay{"LinkToItself", [](const fs::path& file) { fs::create_symlink(file, file); }, ELOOP},
        InTheWay{"Folder", [](const fs::path& file) { fs::create_directory(file); }, EISDIR},
        InTheWay{"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, EEXIST},
        InTheWay{"FileWithoutWritePermission",
                 [](const fs::path& file) {
                     writeFile(file, "read only");
                     // Renaming over a file needs permission on the folder, not on the file, so
                     // EACCES here has to come from a look at the file's own permissions.
                     fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                 },
                 EACCES}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AtomicFile, AMissingFolderIsAnError) {
    TemporaryFolder folder;
    EXPECT_EQ(outcomeOf(folder / "missing" / "settings.conf", "x"), posix(ENOENT));
    // The missing parent folder must not have been created on the way.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(AtomicFile, WithoutPermissionNothingIsReplacedOrLeftBehind) {
    TemporaryFolder folder;
    // Others may pass through this folder to reach the two below, but cannot list it.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
    const auto writable = folder / "writable";
    const auto readOnly = folder / "read-only";
    fs::create_directories(writable);
    fs::create_directories(readOnly);
    // Set explicitly because the mode create_directories gives is reduced by the umask.
    fs::permissions(writable, fs::perms::all);
    writeFile(writable / "root.conf", "root's");
    writeFile(readOnly / "settings.conf", "kept");
    fs::permissions(readOnly, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Four writes in one string: over root's file in an open folder, over a file and to a new name
    // in a folder closed to writing, and to a new name in the open folder. The last must succeed,
    // which shows that the child can write at all. The first is refused although the folder itself
    // would allow the replacement.
    const auto result = runUnprivileged([&] {
        return outcomeOf(writable / "root.conf", "new") + "|" + outcomeOf(readOnly / "settings.conf", "new") + "|" +
               outcomeOf(readOnly / "new.conf", "new") + "|" + outcomeOf(writable / "mine.conf", "mine");
    });
    EXPECT_EQ(result, posix(EACCES) + "|" + posix(EACCES) + "|" + posix(EACCES) + "|ok");
    EXPECT_EQ(readFile(writable / "root.conf"), "root's");
    EXPECT_EQ(readFile(readOnly / "settings.conf"), "kept");
    EXPECT_EQ(namesIn(writable), (std::vector<std::string>{"mine.conf", "root.conf"}));
    EXPECT_EQ(namesIn(readOnly), std::vector<std::string>{"settings.conf"});
}

// Sets the last change of `path` itself to `age` ago.
void makeOld(const fs::path& path, std::chrono::seconds age) {
    const auto when = std::chrono::system_clock::now() - age;
    const auto since1970 = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    const timespec times[2] = {{since1970, 0}, {since1970, 0}};
    // AT_SYMLINK_NOFOLLOW ages a link itself; without it the link's target would be changed and
    // the link would stay young.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Only what a killed write of this very file leaves (its hidden name with a six-character
// random suffix, a regular file, untouched for over a minute) is swept.
TEST(AtomicFile, StaleTemporariesOfTheFileAreSweptAndNothingElse) {
    TemporaryFolder folder;
    const auto file = folder / "app.corvane.conf";
    writeFile(file, "the settings");
    // The target of the link made below; if the sweep followed that link, this file would suffer.
    writeFile(folder / "elsewhere" / "keep", "x");
    const std::vector<std::string> stale = {".app.corvane.conf.a1B2c3", ".app.corvane.conf.ZZZZZZ"};
    for (const auto& name : stale) writeFile(folder / name, std::string(1000, 's'));
    // Names of other files, names that only look alike, and items that are no regular file.
    const std::vector<std::string> kept = {
        ".app.corvane.conf.young1",  // written just now: a write may be filling it
        ".app.corvane.conf.abc",     ".app.corvane.conf.abcdefg", ".app.corvane.conf.ab-def",
        "app.corvane.conf.a1B2c3",   ".other.conf.a1B2c3",         ".app.corvane.conf",
        ".app.corvane.conf.folder",  ".app.corvane.conf.linkTo",   "app.corvane.conf",
    };
    // "young1", "folder" and "linkTo" are valid six-character suffixes, so only age or kind of
    // item spares them. The others fail by name: three or seven characters, a hyphen, no leading
    // dot, another file's name, or no suffix.
    for (const auto& name : kept) {
        if (name.ends_with("folder")) {
            fs::create_directory(folder / name);
        } else if (name.ends_with("linkTo")) {
            fs::create_symlink(folder / "elsewhere" / "keep", folder / name);
        } else if (name != "app.corvane.conf") {
            // The settings file is left out because it already holds the contents compared at the
            // end.
            writeFile(folder / name, "x");
        }
    }
    // Ages are set after all the items are made, since writing a file makes it young again. Two
    // minutes lies just beyond the one-minute limit.
    for (const auto& name : stale) makeOld(folder / name, std::chrono::minutes(2));
    for (const auto& name : kept) {
        // Made old as well, so that these survive because of their name or kind and not because
        // they are young.
        if (name != ".app.corvane.conf.young1") makeOld(folder / name, std::chrono::hours(2));
    }

    EXPECT_EQ(removeStaleTemporaries(file), stale.size());

    auto expected = kept;
    // The link's target folder is in the listing too, and the expected names are sorted to match
    // its order.
    expected.push_back("elsewhere");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder.path()), expected);
    EXPECT_EQ(readFile(file), "the settings");
    EXPECT_EQ(readFile(folder / "elsewhere" / "keep"), "x");
}

TEST(AtomicFile, SweepingAFolderThatIsNotThereOrCannotBeReadIsQuiet) {
    TemporaryFolder folder;
    EXPECT_EQ(removeStaleTemporaries(folder / "missing" / "file.conf"), 0U);
    const auto locked = folder / "locked";
    writeFile(locked / ".file.conf.a1B2c3", "x");
    makeOld(locked / ".file.conf.a1B2c3", std::chrono::hours(1));
    fs::permissions(folder.path(), fs::perms::all);
    // Mode 0303: the child may enter the folder and change entries but not list it, so the
    // leftover cannot be found. The sweep must answer 0 instead of throwing.
    fs::permissions(locked, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::others_write |
                                fs::perms::others_exec);
    EXPECT_EQ(runUnprivileged([&] { return std::to_string(removeStaleTemporaries(locked / "file.conf")); }), "0");
    // Gives the owner reading back, so that the folder can be listed and removed again.
    fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace platform
