/*
 * Exercises the checks and removals done on cache folders, above all that a link is judged or
 * deleted as a link and its target is left alone. The helper outcome turns a thrown error into a
 * string of domain and code, which the tests compare before they look at the disk. A table repeats
 * the operations on paths with trailing separators, and a race test empties a folder while a
 * second thread keeps swapping it, or a folder inside it, for a link. The race and the nested-tree
 * tests share fillCache for their contents and VictimFolder as the target that must stay whole.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/FolderOperations.h"
#include "tests/TextRecognitionSupport/cache/FolderSwapRace.h"
#include "platform/foundation/PosixError.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::runUnprivileged;
using test::TemporaryFolder;
using test::writeFile;

// Runs `operation` and returns the domain and code it threw, or "ok".
template <class Operation>
std::string outcome(Operation operation) {
    const auto error = test::thrownError(operation);
    // The domain has to be part of the string because codes overlap: ENOENT and the refusal of a
    // link are both 2 on Linux.
    return error ? error->domain() + " " + std::to_string(error->code()) : "ok";
}

// Thrown when something exists at the path but is not a real directory: a link, a plain file or a
// socket.
const std::string kUnsafe = "TextRecognitionSupport.CacheResetError 2";
const std::string kMissing = "NSPOSIXErrorDomain " + std::to_string(ENOENT);

TEST(RequireDirectory, AcceptsOnlyARealDirectory) {
    TemporaryFolder folder;
    fs::create_directory(folder / "dir");
    writeFile(folder / "file", "x");
    fs::create_directory_symlink(folder / "dir", folder / "link-to-dir");
    fs::create_symlink(folder / "nowhere", folder / "dangling");

    EXPECT_EQ(outcome([&] { requireDirectory(folder / "dir"); }), "ok");
    EXPECT_EQ(outcome([&] { requireDirectory(folder / "file"); }), kUnsafe);
    EXPECT_EQ(outcome([&] { requireDirectory(folder / "link-to-dir"); }), kUnsafe);
    // The link itself exists, so this is a refusal and not a missing item, although its target is
    // absent.
    EXPECT_EQ(outcome([&] { requireDirectory(folder / "dangling"); }), kUnsafe);
    EXPECT_EQ(outcome([&] { requireDirectory(folder / "missing"); }), kMissing);
    // With a plain file in the middle of the path the system's ENOTDIR comes through; it counts
    // neither as missing nor as a refused folder.
    EXPECT_EQ(outcome([&] { requireDirectory(folder / "file" / "below"); }),
              "NSPOSIXErrorDomain " + std::to_string(ENOTDIR));
}

TEST(RequireDirectory, RefusesASocket) {
    TemporaryFolder folder;
    const auto socketPath = folder / "s";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array. Copying at most one byte less than its size leaves the last zero
    // of the zeroed struct as terminator, and the one-letter name helps the path to fit.
    socketPath.native().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(outcome([&] { requireDirectory(socketPath); }), kUnsafe);
    close(fd);
}

TEST(IsNoSuchFileError, KnowsExactlyTheThreeMissingFileErrors) {
    // A code means something only together with its domain: 4 is a missing file in
    // NSCocoaErrorDomain but not in NSPOSIXErrorDomain, and 2 is the other way round.
    struct Case {
        std::string domain;
        std::int64_t code;
        bool expected;
    } cases[] = {
        {"NSCocoaErrorDomain", 4, true},     {"NSCocoaErrorDomain", 260, true},
        {"NSPOSIXErrorDomain", ENOENT, true}, {"NSCocoaErrorDomain", 257, false},
        {"NSCocoaErrorDomain", 2, false},    {"NSPOSIXErrorDomain", 4, false},
        {"NSPOSIXErrorDomain", 260, false},  {"TextRecognitionSupport.CacheResetError", 2, false},
        {"VNErrorDomain", 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isNoSuchFileError(platform::Error(c.domain, c.code)), c.expected) << c.domain << " " << c.code;
    }
    // The refusals of the cache itself must never pass for a missing file, or a caller that
    // ignores missing items would ignore them as well.
    for (int raw = 1; raw <= 6; ++raw) EXPECT_FALSE(isNoSuchFileError(*CacheResetError::fromRawValue(raw)));
}

TEST(ClearContents, RemovesEveryChildHiddenOnesTooAndKeepsTheFolder) {
    TemporaryFolder folder;
    const auto cache = folder / "cache";
    writeFile(cache / "visible.bin", "1");
    writeFile(cache / ".hidden", "2");
    writeFile(cache / ".hidden-folder" / "deep" / "file", "3");
    writeFile(folder / "outside" / "keep", "4");
    fs::create_directory_symlink(folder / "outside", cache / "link");

    RecognitionCache::clearContents(cache);

    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_TRUE(fs::exists(folder / "outside" / "keep")) << "a link among the children is removed, not followed";
}

TEST(ClearContents, MissingFolderOrParentCountsAsEmptyAndCreatesNothing) {
    TemporaryFolder folder;
    EXPECT_EQ(outcome([&] { RecognitionCache::clearContents(folder / "missing"); }), "ok");
    EXPECT_EQ(outcome([&] { RecognitionCache::clearContents(folder / "no-parent" / "cache"); }), "ok");
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(ClearContents, RefusesSymlinkedFolderOrParentAndLeavesTheTargetAlone) {
    TemporaryFolder folder;
    writeFile(folder / "real" / "cache" / "entry", "x");
    fs::create_directory_symlink(folder / "real" / "cache", folder / "cache-link");
    fs::create_directory_symlink(folder / "real", folder / "parent-link");
    writeFile(folder / "file-parent", "x");

    EXPECT_EQ(outcome([&] { RecognitionCache::clearContents(folder / "cache-link"); }), kUnsafe);
    // The slash asks the system for the link's target, yet the answer must be the same as without
    // it.
    EXPECT_EQ(outcome([&] { RecognitionCache::clearContents(folder / "cache-link/"); }), kUnsafe);
    EXPECT_EQ(outcome([&] { RecognitionCache::clearContents(folder / "parent-link" / "cache"); }), kUnsafe);
    // A parent that is a plain file is refused like a linked one, whereas requireDirectory reports
    // ENOTDIR for a path below a file.
    EXPECT_EQ(outcome([&] { RecognitionCache::clearContents(folder / "file-parent" / "cache"); }), kUnsafe);
    EXPECT_TRUE(fs::exists(folder / "real" / "cache" / "entry"));
}

TEST(ClearContents, AFailedRemovalStopsWithThatErrorAndLeavesTheRest) {
    TemporaryFolder folder;
    // The operation runs without privileges below, so the outer folders are opened to everyone;
    // the only obstacle left is "locked".
    fs::permissions(folder.path(), fs::perms::all);
    const auto cache = folder / "cache";
    writeFile(cache / "locked" / "inner", "x");
    fs::permissions(cache, fs::perms::all);
    // Readable and searchable but not writable: "inner" can be found and listed, but unlinking it
    // needs write permission on the folder that holds it, hence EACCES.
    fs::permissions(cache / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // Root passes over permission bits, so the removal would succeed if the tests ran as root and
    // kept their privileges.
    auto result = runUnprivileged([&] { return outcome([&] { RecognitionCache::clearContents(cache); }); });
    EXPECT_EQ(result, "NSPOSIXErrorDomain " + std::to_string(EACCES));
    EXPECT_TRUE(fs::exists(cache / "locked" / "inner"));
}

TEST(RemoveIfPresent, RemovesFilesAndTreesAndIgnoresMissingItems) {
    TemporaryFolder folder;
    writeFile(folder / "file", "x");
    writeFile(folder / "tree" / ".a" / "b", "x");
    fs::create_directory_symlink(folder / "tree", folder / "link");

    // The link goes first, while its target still exists; only then does the next check tell
    // removing the link from following it.
    RecognitionCache::removeIfPresent(folder / "link");
    EXPECT_TRUE(fs::exists(folder / "tree" / ".a" / "b"));
    RecognitionCache::removeIfPresent(folder / "file");
    RecognitionCache::removeIfPresent(folder / "tree");
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_EQ(outcome([&] { RecognitionCache::removeIfPresent(folder / "file"); }), "ok");
    EXPECT_EQ(outcome([&] { RecognitionCache::removeIfPresent(folder / "no" / "such" / "thing"); }), "ok");
}

TEST(RemoveIfPresent, ThrowsWhenPermissionIsDenied) {
    TemporaryFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    writeFile(folder / "sealed" / "file", "x");
    // What counts is the write bit of the containing folder, not the mode of the file to be
    // removed.
    fs::permissions(folder / "sealed", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                           fs::perms::others_exec);

    auto result =
        runUnprivileged([&] { return outcome([&] { RecognitionCache::removeIfPresent(folder / "sealed" / "file"); }); });
    EXPECT_EQ(result, "NSPOSIXErrorDomain " + std::to_string(EACCES));
    EXPECT_TRUE(fs::exists(folder / "sealed" / "file"));
}

// A path that ends in "/" or "/." names what a final link points to; every operation must
// still look at the link itself. Each row runs on a fresh tree:
//   target/{entry, .hidden}, link -> target, dangling -> nowhere, real/{child}
struct TrailingSeparatorCase {
    const char* name;
    std::function<void(const fs::path&)> operation;
    // Appended to the test folder as text, with its trailing separators kept.
    const char* path;
    std::string expected;
    bool linkRemains;
    bool realRemains;
    // Looked at only when realRemains is true; a row that removes "real" leaves it false.
    bool realEmptied;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// the struct.
void PrintTo(const TrailingSeparatorCase& c, std::ostream* out) { *out << c.name; }

class TrailingSeparators : public testing::TestWithParam<TrailingSeparatorCase> {};

const auto requireIt = [](const fs::path& path) { requireDirectory(path); };
const auto clearIt = [](const fs::path& path) { RecognitionCache::clearContents(path); };
const auto removeIt = [](const fs::path& path) { RecognitionCache::removeIfPresent(path); };

// The three flags say whether the link remains, whether "real" remains and whether it was emptied.
// On a link, requiring and clearing are refused and removing deletes the link alone:
// RemoveLinkSlash expects "ok", false, true, false. On "real/" the slash changes nothing, so
// ClearRealSlash empties the folder and RemoveRealSlash deletes it. GoogleTest needs the names to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FolderOperations, TrailingSeparators,
    testing::Values(
        TrailingSeparatorCase{"RequireLinkSlash", requireIt, "link/", kUnsafe, true, true, false},
        TrailingSeparatorCase{"RequireLinkSlashes", requireIt, "link//", kUnsafe, true, true, false},
        TrailingSeparatorCase{"RequireLinkSlashDot", requireIt, "link/.", kUnsafe, true, true, false},
        TrailingSeparatorCase{"RequireDanglingLinkSlash", requireIt, "dangling/", kUnsafe, true, true, false},
        TrailingSeparatorCase{"RequireRealSlash", requireIt, "real/", "ok", true, true, false},
        TrailingSeparatorCase{"RequireMissingSlash", requireIt, "missing/", kMissing, true, true, false},
        TrailingSeparatorCase{"ClearLinkSlash", clearIt, "link/", kUnsafe, true, true, false},
        TrailingSeparatorCase{"ClearLinkSlashDot", clearIt, "link/.", kUnsafe, true, true, false},
        TrailingSeparatorCase{"ClearRealSlash", clearIt, "real/", "ok", true, true, true},
        TrailingSeparatorCase{"RemoveLinkSlash", removeIt, "link/", "ok", false, true, false},
        TrailingSeparatorCase{"RemoveLinkSlashes", removeIt, "link//", "ok", false, true, false},
        TrailingSeparatorCase{"RemoveLinkSlashDot", removeIt, "link/.", "ok", false, true, false},
        TrailingSeparatorCase{"RemoveRealSlash", removeIt, "real/", "ok", true, false, false},
        TrailingSeparatorCase{"RemoveMissingSlash", removeIt, "missing/", "ok", true, true, false}),
    [](const testing::TestParamInfo<TrailingSeparatorCase>& row) { return std::string(row.param.name); });

TEST_P(TrailingSeparators, LookAtTheLinkItselfAndNeverReachItsTarget) {
    const auto& c = GetParam();
    TemporaryFolder folder;
    writeFile(folder / "target" / "entry", "keep");
    writeFile(folder / "target" / ".hidden", "keep");
    writeFile(folder / "real" / "child", "x");
    fs::create_directory_symlink(folder / "target", folder / "link");
    fs::create_symlink(folder / "nowhere", folder / "dangling");

    // Joined as strings so that the operation gets exactly the separators of the row, such as
    // "link//" or "link/.".
    EXPECT_EQ(outcome([&] { c.operation(folder.path().string() + "/" + c.path); }), c.expected);

    // Checked in each row, also those that never name the link, and with the hidden file included.
    EXPECT_EQ(test::namesIn(folder / "target"), (std::vector<std::string>{".hidden", "entry"}));
    EXPECT_EQ(fs::is_symlink(folder / "link"), c.linkRemains);
    EXPECT_EQ(fs::is_directory(folder / "real"), c.realRemains);
    // is_empty throws for a folder that no longer exists.
    if (c.realRemains) {
        EXPECT_EQ(fs::is_empty(folder / "real"), c.realEmptied);
    }
}

TEST(IsNoSuchFileError, HoldsForAMissingFolderNamedWithATrailingSlash) {
    TemporaryFolder folder;
    const auto error = test::thrownError([&] { requireDirectory(folder.path().string() + "/missing/"); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(isNoSuchFileError(*error));
    // The variant for optional folders answers false for the same missing path instead of
    // throwing.
    EXPECT_FALSE(requireDirectoryIfPresent(folder.path().string() + "/missing/"));
}

// Runs the test body in `folder`, then goes back. The tests of one program run one after
// the other, so the process-wide working folder is safe to move.
class WorkingFolder {
public:
    // The old folder is read in the initialiser, before the body moves to the new one.
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous_); }
    // A copy would move the process back a second time when it is destroyed.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path previous_;
};

TEST(ClearContents, TakesARelativePathFromTheWorkingFolder) {
    TemporaryFolder folder;
    writeFile(folder / "cache" / "entry", "x");
    writeFile(folder / "cache" / ".hidden" / "deep", "x");
    // Declared after the temporary folder and so destroyed before it: the process has left the
    // folder by the time the folder's own destructor runs.
    WorkingFolder here(folder.path());

    RecognitionCache::clearContents("cache");

    EXPECT_TRUE(fs::is_directory(folder / "cache"));
    EXPECT_TRUE(fs::is_empty(folder / "cache")) << "a relative folder was reported emptied but kept its children";
}

TEST(ClearContents, ARelativeLinkIsRefusedAndAnEmptyPathNamesNothing) {
    TemporaryFolder folder;
    writeFile(folder / "target" / "entry", "keep");
    fs::create_directory_symlink(folder / "target", folder / "link");
    WorkingFolder here(folder.path());

    EXPECT_EQ(outcome([] { RecognitionCache::clearContents("link"); }), kUnsafe);
    EXPECT_EQ(outcome([] { RecognitionCache::clearContents("link/"); }), kUnsafe);
    EXPECT_EQ(outcome([] { RecognitionCache::clearContents("missing"); }), "ok");
    // An empty path is an invalid argument. It is not forgiven like a missing folder, nor taken
    // for the working folder, whose two items are checked below.
    EXPECT_EQ(outcome([] { RecognitionCache::clearContents(""); }), "NSPOSIXErrorDomain " + std::to_string(EINVAL));
    EXPECT_EQ(test::namesIn(folder / "target"), std::vector<std::string>{"entry"});
    EXPECT_EQ(test::namesIn(folder.path()), (std::vector<std::string>{"link", "target"}));
}

// Fills the cache with files, a nested folder, a link to the victim and a folder holding one.
void fillCache(const fs::path& cache, const fs::path& victim) {
    // Many files on two levels make the removal take many steps, which gives a swap the chance to
    // land between them.
    for (int i = 0; i < 20; ++i) {
        writeFile(cache / ("entry-" + std::to_string(i)), "x");
        writeFile(cache / "sub" / ("file-" + std::to_string(i)), "x");
    }
    writeFile(cache / "sub" / "deeper" / "file", "x");
    // The race test fills the same cache again each round, and a round whose removal was refused
    // can leave the links behind. Creating one that exists then fails, which does not matter here.
    std::error_code ignored;
    fs::create_directory_symlink(victim, cache / "link-to-victim", ignored);
    fs::create_directory_symlink(victim, cache / "sub" / "link-to-victim", ignored);
}

// The swapped folder must exist once fillCache has run, because exchanging two names needs both of
// them.
struct SwapCase {
    const char* name;
    const char* swapped;  // below the test folder
};

class ClearContentsRace : public testing::TestWithParam<SwapCase> {};

// The cache folder, or a folder inside it, is swapped for a link to another folder again
// and again while it is emptied: whatever the outcome, nothing in the link's target goes.
TEST_P(ClearContentsRace, NeverRemovesAnythingThroughASwappedInLink) {
    TemporaryFolder folder;
    // Filled once and kept for all rounds, so a file lost in any round is still missing when the
    // victim is counted.
    const test::VictimFolder victim(folder / "victim");
    const auto cache = folder / "parent" / "cache";
    // Each of the 300 rounds refills the cache, waits until the second thread has made at least
    // two swaps and then clears. A platform::Error from clearing is accepted; a lost victim file
    // is reported inside the helper and ends the loop. The spare name lies outside the cache but
    // in the same temporary folder, as an exchange works only within one file system.
    const int swaps = test::raceAgainstFolderSwaps(
        victim, folder / GetParam().swapped, folder / "spare", 300, [&] { fillCache(cache, victim.path()); },
        [&] { RecognitionCache::clearContents(cache); });
    // Guards against a test that passes without a race: had no exchange ever worked, the victim
    // would be whole for the wrong reason.
    EXPECT_GT(swaps, 0);
}

// The first row swaps the folder being emptied, the second one that the removal meets on its way
// down.
INSTANTIATE_TEST_SUITE_P(Folders, ClearContentsRace,
                         testing::Values(SwapCase{"TheFolder", "parent/cache"},
                                         SwapCase{"ANestedFolder", "parent/cache/sub"}),
                         test::CaseName());

// Emptying through the opened folder still removes nested trees, links inside them
// (never what they point to) and hidden items; the folder stays.
TEST(ClearContents, EmptiesNestedFoldersAndRemovesLinksInsideThemItself) {
    TemporaryFolder folder;
    const test::VictimFolder victim(folder / "victim");
    const auto cache = folder / "cache";
    fillCache(cache, victim.path());
    // Adds a hidden file in a hidden folder one level down, which fillCache does not make.
    writeFile(cache / "sub" / ".hidden" / ".deep", "x");
    fs::create_symlink(folder / "nowhere", cache / "sub" / "dangling");

    RecognitionCache::clearContents(cache);

    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
    // Covers 80 files, 40 at the top of the victim and 40 in its nested folder; the cache held a
    // link to it on two levels.
    EXPECT_EQ(victim.missingFiles(), 0);
}

TEST(RemoveIfPresent, RemovesANestedTreeButNeverThroughALinkInside) {
    TemporaryFolder folder;
    const test::VictimFolder victim(folder / "victim");
    fillCache(folder / "tree", victim.path());
    // A link straight to the victim, so that both cases are tried: links met inside a removed
    // tree, and a link that is itself the item to remove.
    fs::create_directory_symlink(victim.path(), folder / "link");

    RecognitionCache::removeIfPresent(folder / "tree");
    RecognitionCache::removeIfPresent(folder / "link");

    // Both the tree and the link must be gone, with the victim folder alone left beside them.
    EXPECT_EQ(test::namesIn(folder.path()), std::vector<std::string>{"victim"});
    EXPECT_EQ(victim.missingFiles(), 0);
}

}  // namespace
}  // namespace corvane
