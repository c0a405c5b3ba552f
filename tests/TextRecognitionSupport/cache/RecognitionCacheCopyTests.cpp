/*
 * Exercises the copy of the recognition cache on real files in a temporary folder: restore()
 * brings entries from the copy to the cache, save() takes them the other way, and further calls
 * count, delete or classify what is there. The fixture redirects both base folders and names a
 * bundle and a recognizer build, from which the value under test is built. An entry is a name two
 * levels below a build folder, such as model/a, and is matched by name, not content. Hidden names
 * and names containing .tmp. are not entries. Links in the place of folders must be refused and
 * their targets left alone.
 */
#include "TextRecognitionSupport/cache/RecognitionCacheCopy.h"

#include "TextRecognitionSupport/cache/BackupExclusion.h"
#include "platform/foundation/Bundle.h"
#include "tests/TextRecognitionSupport/cache/FolderSwapRace.h"
#include "tests/TextRecognitionSupport/cache/NamedRecognizer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <sys/stat.h>

namespace corvane {

// GoogleTest calls this to print a value in a failed comparison. It is found through the namespace
// of its argument, so it has to stay in corvane and outside the unnamed namespace below.
void PrintTo(const RecognitionCacheCopy::Restore& restore, std::ostream* out) {
    switch (restore.kind) {
        case RecognitionCacheCopy::Restore::Kind::restored: *out << "restored(" << restore.bundles << ")"; return;
        case RecognitionCacheCopy::Restore::Kind::nothingMissing: *out << "nothingMissing"; return;
        case RecognitionCacheCopy::Restore::Kind::noCopy: *out << "noCopy"; return;
    }
}

// Prints the fields in the order of the brace lists in the summary tests, so a printed value can
// be compared with them position by position.
void PrintTo(const RecognitionCacheCopy::Summary& s, std::ostream* out) {
    *out << "{cache " << s.cacheBundles << ", copy " << s.copyBundles << ", matches " << s.copyMatchesCache
         << ", bytes " << s.copyBytes << ", others " << s.otherFoldersInCopy << ", excluded "
         << s.isCopyExcludedFromBackup << "}";
}

namespace {

namespace fs = std::filesystem;
using Restore = RecognitionCacheCopy::Restore;
using Summary = RecognitionCacheCopy::Summary;
using RecognitionCache::Entries;
using test::namesIn;
using test::readFile;
using test::ScopedEnvironment;
using test::ScopedRecognizerIdentity;
using test::TemporaryFolder;
using test::writeFile;

constexpr const char* kIdentifier = "app.corvane.Tests";
constexpr const char* kBuild = "tesseract-5.3.0-00aa";
// Written out here, so that renaming the domain makes these tests fail.
const std::string kCacheResetDomain = "TextRecognitionSupport.CacheResetError";

// Caches and Application Support in a temporary folder, a bundle identifier and a
// recognizer build: the copy value a running program would build.
class CacheCopyTest : public testing::Test {
protected:
    // Throws because it runs as a member initializer and returns a value: GoogleTest's ASSERT
    // macros return from a void function and cannot be used here.
    RecognitionCacheCopy currentCopy() {
        auto value = RecognitionCacheCopy::current();
        if (!value) throw std::runtime_error("no copy value");
        return *value;
    }

    // The members are built in the order written here, and that order matters: currentCopy()
    // depends on the two folders, the bundle and the recognizer, so these overrides must come
    // before copy. They are undone in reverse, the temporary folder last.
    TemporaryFolder folder;
    ScopedEnvironment caches{"XDG_CACHE_HOME", (folder / "caches").string()};
    ScopedEnvironment support{"XDG_DATA_HOME", (folder / "support").string()};
    platform::ScopedBundleOverride bundle{platform::BundleInfo{kIdentifier, "1.0"}};
    ScopedRecognizerIdentity recognizer{kBuild};
    RecognitionCacheCopy copy = currentCopy();
    fs::path cacheBuild = copy.cacheBuildFolder();
    fs::path copyBuild = copy.copyBuildFolder();
};

// A path is put together from the base folder, the identifier, a fixed name and the build, which
// gives support/app.corvane.Tests/RecognitionCacheCopy/tesseract-5.3.0-00aa for the copy. Working
// out a path must not create it, because later calls judge by the folders they find.
TEST_F(CacheCopyTest, NamesBothFoldersForTheBundleAndTheBuildAndCreatesNothing) {
    EXPECT_EQ(copy.cache(), folder / "caches" / kIdentifier / "com.apple.e5rt.e5bundlecache");
    EXPECT_EQ(copy.copy(), folder / "support" / kIdentifier / "RecognitionCacheCopy");
    EXPECT_EQ(copy.systemBuild(), kBuild);
    EXPECT_EQ(cacheBuild, copy.cache() / kBuild);
    EXPECT_EQ(copyBuild, copy.copy() / kBuild);
    EXPECT_EQ(RecognitionCacheCopy::currentBuild(), kBuild);
    EXPECT_EQ(RecognitionCacheCopy::make("other.id")->copy(), folder / "support" / "other.id" / "RecognitionCacheCopy");
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The identifier becomes one folder name in a path. "a/b" would add a level and ".." would climb
// out of the base folder, so no value is made for them. The caller gets an empty result, not an
// error.
TEST_F(CacheCopyTest, IsNotMadeWithoutABuildOrAValidIdentifier) {
    EXPECT_FALSE(RecognitionCacheCopy::make(std::nullopt));
    EXPECT_FALSE(RecognitionCacheCopy::make("a/b"));
    EXPECT_FALSE(RecognitionCacheCopy::make(".."));
    {
        platform::ScopedBundleOverride noIdentifier(platform::BundleInfo{std::nullopt, "1.0"});
        EXPECT_FALSE(RecognitionCacheCopy::current());
    }
    // The build becomes a folder name too: "." or an empty name would make the build folder the
    // same as the folder that holds the builds, and without an identity there is no name at all.
    for (const std::optional<std::string>& identity : {std::optional<std::string>(), std::optional<std::string>("."),
                                                       std::optional<std::string>("")}) {
        ScopedRecognizerIdentity unnamed(identity);
        EXPECT_FALSE(RecognitionCacheCopy::current()) << identity.value_or("<none>");
        EXPECT_FALSE(RecognitionCacheCopy::currentBuild());
    }
    // A null default recognizer stands for none being set, and has to give an empty result without
    // being called.
    platform::vision::ScopedDefaultRecognizer notSetYet(nullptr);
    EXPECT_FALSE(RecognitionCacheCopy::current());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// --- restore ---

TEST_F(CacheCopyTest, RestoreFindsNoCopyWhenTheCopyHoldsNoEntries) {
    // An entry needs a visible, finished name at both levels below the build folder, and each case
    // breaks one part of that. Where the rule concerns both levels, the case writes one file for
    // each.
    struct Case {
        const char* name;
        void (*fill)(const fs::path& copyBuild);
    } cases[] = {
        {"missing build folder", [](const fs::path&) {}},
        {"empty build folder", [](const fs::path& b) { fs::create_directories(b); }},
        {"hidden names only", [](const fs::path& b) {
             writeFile(b / ".model" / "x", "1");
             writeFile(b / "model" / ".x", "1");
         }},
        {"first-level folders without children", [](const fs::path& b) { fs::create_directories(b / "model"); }},
        {"temporary names only", [](const fs::path& b) {
             writeFile(b / "model.tmp.1" / "x", "1");
             writeFile(b / "model" / "x.tmp.2", "1");
         }},
        {"build folder is a file", [](const fs::path& b) { writeFile(b, "not a folder"); }},
    };
    // Lies beside the build folder that the loop removes and fills again, so it is present in
    // every case.
    writeFile(copy.copy() / "older-build" / "model" / "x", "an older build never counts");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(copyBuild);
        c.fill(copyBuild);
        EXPECT_EQ(copy.restore(), Restore::noCopy());
        // With nothing to bring back, not even an empty cache folder may appear.
        EXPECT_FALSE(fs::exists(copy.cache()));
    }
}

// The two sides hold different text under the same names, so the test can tell which one is there
// afterwards. Names alone decide what is missing, and an entry found only in the cache is no
// reason to copy.
TEST_F(CacheCopyTest, RestoreCopiesNothingWhenTheCacheHasEveryEntry) {
    writeFile(copyBuild / "model" / "a", "saved");
    writeFile(copyBuild / "model" / "b", "saved");
    writeFile(cacheBuild / "model" / "a", "current");
    writeFile(cacheBuild / "model" / "b", "current");
    writeFile(cacheBuild / "model" / "only-in-cache", "current");

    EXPECT_EQ(copy.restore(), Restore::nothingMissing());
    EXPECT_EQ(readFile(cacheBuild / "model" / "a"), "current");
    EXPECT_EQ(namesIn(cacheBuild / "model"), (std::vector<std::string>{"a", "b", "only-in-cache"}));
}

// Only other/weights is missing. It counts as one although it is a folder with a file in it:
// entries are counted at the second level, and what lies below goes with them. The folder other
// does not exist in the cache yet and has to be made on the way.
TEST_F(CacheCopyTest, RestorePutsBackOnlyTheMissingEntriesCreatingTheirFolders) {
    writeFile(copyBuild / "model" / "present", "saved");
    writeFile(copyBuild / "other" / "weights" / "blob", "saved blob");
    writeFile(copyBuild / "other" / "skipped.tmp.x", "never restored");
    writeFile(cacheBuild.parent_path() / "unrelated-build" / "m" / "x", "1");
    writeFile(cacheBuild / "model" / "present", "current");

    EXPECT_EQ(copy.restore(), Restore::restored(1));
    EXPECT_EQ(readFile(cacheBuild / "other" / "weights" / "blob"), "saved blob");
    EXPECT_EQ(readFile(cacheBuild / "model" / "present"), "current");
    EXPECT_EQ(namesIn(cacheBuild / "other"), std::vector<std::string>{"weights"});
    // The name with .tmp. is no entry on either side, so both lists are model/present and
    // other/weights.
    EXPECT_EQ(copy.cacheEntries(), copy.copyEntries());
    EXPECT_EQ(copy.restore(), Restore::nothingMissing());
}

// The missing entries go back in byte order ("Z" < "a"); a failure stops the restore and
// keeps what went back before it.
TEST_F(CacheCopyTest, RestoreGoesInNameOrderAndStopsAtTheFirstError) {
    writeFile(copyBuild / "Zeta" / "x", "z");
    writeFile(copyBuild / "alpha" / "x" / "file", "a");
    // A pipe is neither a file nor a folder, so copying alpha/x fails with ENOTSUP, after Zeta/x
    // went back and before beta/x is reached.
    ASSERT_EQ(::mkfifo((copyBuild / "alpha" / "x" / "pipe").c_str(), 0600), 0);
    writeFile(copyBuild / "beta" / "x", "b");

    EXPECT_EQ(test::thrownCode("NSPOSIXErrorDomain", [&] { copy.restore(); }), ENOTSUP);
    // alpha/x also holds an ordinary file, but a half-copied entry must not be listed: the next
    // restore goes by names and would take it for present.
    EXPECT_EQ(copy.cacheEntries(), Entries{"Zeta/x"});
}

// Puts a link at each level in turn, from the entry's folder up to the parent of the cache folder.
// If restore() followed any of them, the saved file would land in elsewhere.
TEST_F(CacheCopyTest, RestoreNeverWritesThroughALinkedCacheFolder) {
    writeFile(copyBuild / "model" / "x", "saved");
    struct Case {
        const char* name;
        fs::path link;
    } cases[] = {
        {"entry's folder", cacheBuild / "model"},
        {"build folder", cacheBuild},
        {"cache folder", copy.cache()},
        {"parent of the cache folder", copy.cache().parent_path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "caches");
        fs::remove_all(folder / "elsewhere");
        fs::create_directories(folder / "elsewhere");
        // Makes real folders down to the link, so that the link is the one thing out of place.
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(folder / "elsewhere", c.link);

        // 2 is the number the launch tests expect in the log for CacheResetError::unsafeDirectory.
        EXPECT_EQ(test::thrownCode(kCacheResetDomain, [&] { copy.restore(); }), 2);
        EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
    }
}

// --- save ---

TEST_F(CacheCopyTest, SaveCopiesOnlyNewEntriesAndNeverOverwritesTheCopy) {
    writeFile(cacheBuild / "model" / "a", "current a");
    writeFile(cacheBuild / "model" / "b", "current b");
    writeFile(cacheBuild / "model" / "b.tmp.123", "being written");
    writeFile(cacheBuild / "model" / ".hidden", "hidden");
    writeFile(copyBuild / "model" / "a", "saved a");

    // Of the four names in the cache, a is already in the copy, b is new, and the temporary and
    // the hidden one are not entries. That leaves 1.
    EXPECT_EQ(copy.save(), 1U);
    EXPECT_EQ(readFile(copyBuild / "model" / "a"), "saved a");
    EXPECT_EQ(readFile(copyBuild / "model" / "b"), "current b");
    EXPECT_EQ(namesIn(copyBuild / "model"), (std::vector<std::string>{"a", "b"}));
    // The copy now has both names, so saving again adds nothing.
    EXPECT_EQ(copy.save(), 0U);
}

// Copying new entries, removing whatever in the copy folder is not the current build, and marking
// the folder as excluded from backup are separate steps. A count of 0 must not cut the other two
// short, and pruning also takes hidden names, plain files and links.
TEST_F(CacheCopyTest, SaveWithNothingNewStillPrunesOtherBuildsAndMarksTheFolder) {
    writeFile(cacheBuild / "model" / "a", "a");
    writeFile(copyBuild / "model" / "a", "a");
    writeFile(copy.copy() / "older-build" / "model" / "a", "old");
    writeFile(copy.copy() / ".stray-hidden", "x");
    writeFile(copy.copy() / "stray-file", "x");
    writeFile(folder / "outside" / "keep", "k");
    fs::create_directory_symlink(folder / "outside", copy.copy() / "stray-link");

    EXPECT_EQ(copy.save(), 0U);

    EXPECT_EQ(namesIn(copy.copy()), std::vector<std::string>{kBuild});
    EXPECT_EQ(readFile(folder / "outside" / "keep"), "k") << "a link is pruned itself, never what it points to";
    EXPECT_TRUE(RecognitionCache::isExcludedFromBackup(copy.copy()));
}

TEST_F(CacheCopyTest, SaveWithoutACopyFolderOrAnythingNewCreatesNothing) {
    // A first-level folder without children holds no entry, so there is nothing to save. With no
    // copy folder to prune or mark either, save() must not create even its parents.
    fs::create_directories(cacheBuild / "empty-model");
    EXPECT_EQ(copy.save(), 0U);
    EXPECT_FALSE(fs::exists(folder / "support"));
}

// A round trip. model-1/compiled is a folder and model-2/net a plain file, one entry each, so both
// calls count 2. The whole cache folder goes in between, so restore() has to build it again from
// the top.
TEST_F(CacheCopyTest, SaveThenRestoreBringsBackADeletedCache) {
    writeFile(cacheBuild / "model-1" / "compiled" / "weights", "w1");
    writeFile(cacheBuild / "model-2" / "net", "n2");
    ASSERT_EQ(copy.save(), 2U);

    fs::remove_all(copy.cache());
    EXPECT_EQ(copy.restore(), Restore::restored(2));
    EXPECT_EQ(readFile(cacheBuild / "model-1" / "compiled" / "weights"), "w1");
    EXPECT_EQ(readFile(cacheBuild / "model-2" / "net"), "n2");
}

// Pruning or copying through a link would reach whatever it points to.
TEST_F(CacheCopyTest, SaveRefusesACopyFolderThatIsNotARealFolder) {
    struct Case {
        const char* name;
        fs::path link;
    } cases[] = {
        {"copy folder is a link", copy.copy()},
        {"build folder is a link", copyBuild},
        {"parent of the copy folder is a link", copy.copy().parent_path()},
    };
    writeFile(cacheBuild / "model" / "a", "a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "support");
        fs::remove_all(folder / "target");
        // Pruning through the link would remove older-build from the target, and copying through
        // it would add model there. The exact list of names below rules out both.
        writeFile(folder / "target" / "older-build" / "keep", "k");
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(folder / "target", c.link);

        EXPECT_EQ(test::thrownCode(kCacheResetDomain, [&] { copy.save(); }), 2);
        EXPECT_EQ(namesIn(folder / "target"), std::vector<std::string>{"older-build"});
        // The backup mark must not reach the target either, so the refusal has to come before the
        // marking.
        EXPECT_FALSE(RecognitionCache::isExcludedFromBackup(folder / "target"));
    }
    // A plain file in the place of the copy folder gets the same refusal and is not replaced.
    fs::remove_all(folder / "support");
    writeFile(copy.copy(), "a file where the copy folder belongs");
    EXPECT_EQ(test::thrownCode(kCacheResetDomain, [&] { copy.save(); }), 2);
    EXPECT_EQ(readFile(copy.copy()), "a file where the copy folder belongs");
}

// --- summary ---

TEST_F(CacheCopyTest, SummaryOfNothingIsZerosAndAMatch) {
    // Neither side has a folder here. That is no error, and two empty sets of entries count as a
    // match.
    EXPECT_EQ(copy.summary(), (Summary{0, 0, true, 0, 0, false}));
}

TEST_F(CacheCopyTest, SummaryCountsBothSidesTheCopysBytesAndItsOtherFolders) {
    writeFile(cacheBuild / "model" / "a", "12345");
    writeFile(cacheBuild / "model" / "b" / "inner", "123");
    ASSERT_EQ(copy.save(), 2U);
    // The bytes are those of the files in the copy: 5 for a and 3 for b/inner make 8. The last
    // field is true because save() has marked the folder.
    EXPECT_EQ(copy.summary(), (Summary{2, 2, true, 8, 0, true}));

    writeFile(cacheBuild / "model" / "c", "new");
    writeFile(copyBuild / "model" / ".hidden-partial", "12");
    writeFile(copy.copy() / "older-build" / "m" / "x", "x");
    writeFile(copy.copy() / "stray-file", "x");
    writeFile(copy.copy() / ".hidden", "x");
    // c is only in the cache, so 3 stand against 2 and the sides no longer match. The hidden file
    // in the build folder is no entry, yet its 2 bytes count: 8 + 2 = 10. What was added beside
    // the build folder adds nothing to the bytes, and two of those three names count as others.
    EXPECT_EQ(copy.summary(), (Summary{3, 2, false, 10, 2, true}));
}

// --- deleteCopy and clearCache ---

TEST_F(CacheCopyTest, DeleteCopyRemovesEveryBuildAndAcceptsAMissingCopy) {
    writeFile(copyBuild / "model" / "a", "a");
    writeFile(copy.copy() / "older-build" / "model" / "a", "a");
    writeFile(copy.copy() / ".hidden", "a");

    // Takes away the copy folder itself with all it holds. Its parent has to stay, because the
    // launch tests keep the pending reset request under a folder of the same bundle.
    copy.deleteCopy();
    EXPECT_FALSE(fs::exists(copy.copy()));
    EXPECT_TRUE(fs::is_directory(copy.copy().parent_path()));
    // Deleting can be repeated: here the copy is already gone, and further down its parents are
    // gone as well.
    EXPECT_NO_THROW(copy.deleteCopy());
    fs::remove_all(folder / "support");
    EXPECT_NO_THROW(copy.deleteCopy());
}

// The target is laid out for both links. With the copy folder as the link, a deletion would reach
// target/keep; with its parent as the link, the copy's path leads to target/RecognitionCacheCopy.
// Both places hold a file that must still be there afterwards.
TEST_F(CacheCopyTest, DeleteCopyRefusesALinkedCopyFolderOrParent) {
    for (const fs::path& link : {copy.copy(), copy.copy().parent_path()}) {
        SCOPED_TRACE(link.string());
        fs::remove_all(folder / "support");
        writeFile(folder / "target" / "RecognitionCacheCopy" / kBuild / "m" / "x", "keep");
        writeFile(folder / "target" / "keep", "keep");
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(folder / "target", link);

        EXPECT_EQ(test::thrownCode(kCacheResetDomain, [&] { copy.deleteCopy(); }), 2);
        EXPECT_EQ(readFile(folder / "target" / "keep"), "keep");
        EXPECT_EQ(readFile(folder / "target" / "RecognitionCacheCopy" / kBuild / "m" / "x"), "keep");
    }
}

// Unlike deleteCopy(), this keeps the folder and removes what is in it, including other builds and
// names that are not entries. The copy is left alone, so a later restore() still has something to
// bring back.
TEST_F(CacheCopyTest, ClearCacheEmptiesEveryBuildAndKeepsTheFolder) {
    writeFile(cacheBuild / "model" / "a", "a");
    writeFile(copy.cache() / "older-build" / "model" / "a", "a");
    writeFile(copy.cache() / ".hidden", "a");
    writeFile(copyBuild / "model" / "a", "the copy stays");

    copy.clearCache();
    EXPECT_TRUE(fs::is_directory(copy.cache()));
    EXPECT_TRUE(fs::is_empty(copy.cache()));
    EXPECT_EQ(readFile(copyBuild / "model" / "a"), "the copy stays");
}

TEST_F(CacheCopyTest, ClearCacheRefusesALinkedCacheFolder) {
    // The target is laid out like a real cache with the current build in it, so clearing through
    // the link would have something to remove.
    writeFile(folder / "target" / kBuild / "model" / "a", "keep");
    fs::create_directories(copy.cache().parent_path());
    fs::create_directory_symlink(folder / "target", copy.cache());

    EXPECT_EQ(test::thrownCode(kCacheResetDomain, [&] { copy.clearCache(); }), 2);
    EXPECT_EQ(readFile(folder / "target" / kBuild / "model" / "a"), "keep");
}

// The copy folder, or its build folder, swapped for a link to another folder again and
// again while the copy is deleted or pruned: nothing in the link's target goes.
TEST_F(CacheCopyTest, DeletingOrPruningTheCopyNeverRemovesThroughASwappedInLink) {
    // Builds up both build folders again, since the operations remove them. Ten models in each
    // give a removal many steps between which a swap can land. The cache stays empty in this test,
    // so save() has nothing to copy and its work is the pruning.
    const auto fill = [&] {
        for (int i = 0; i < 10; ++i) {
            writeFile(copyBuild / ("model-" + std::to_string(i)) / "a", "a");
            writeFile(copy.copy() / "older-build" / ("model-" + std::to_string(i)) / "a", "a");
        }
    };
    // operation is a std::function because its lambdas capture the fixture, which a plain function
    // pointer, as in the restore cases, cannot hold.
    struct Case {
        const char* name;
        fs::path swapped;
        std::function<void()> operation;
    } cases[] = {
        {"delete, copy folder swapped", copy.copy(), [&] { copy.deleteCopy(); }},
        {"delete, build folder swapped", copyBuild, [&] { copy.deleteCopy(); }},
        {"prune, copy folder swapped", copy.copy(), [&] { copy.save(); }},
        {"prune, older build swapped", copy.copy() / "older-build", [&] { copy.save(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a victim folder of its own, so a loss in one cannot show up in the next.
        const test::VictimFolder victim(folder / "victims" / c.name);
        EXPECT_GT(test::raceAgainstFolderSwaps(victim, c.swapped, folder / "spare", 100, fill, c.operation), 0);
    }
}

// --- cache state ---

TEST_F(CacheCopyTest, CacheStateIsFilledMissingOrUnknown) {
    using CacheState = RecognitionCacheMonitor::CacheState;
    // A build folder that does not exist is a clear answer, missing, and not unknown.
    EXPECT_EQ(copy.cacheState(), CacheState::missing);
    fs::create_directories(cacheBuild / "model");
    // A hidden name is no entry, so this file does not make the cache count as filled.
    writeFile(cacheBuild / "model" / ".partial", "x");
    EXPECT_EQ(copy.cacheState(), CacheState::missing);
    writeFile(cacheBuild / "model" / "weights", "x");
    EXPECT_EQ(copy.cacheState(), CacheState::filled);

    // A build folder that exists but cannot be read.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder / "caches", fs::perms::all);
    fs::permissions(copy.cache().parent_path(), fs::perms::all);
    fs::permissions(copy.cache(), fs::perms::all);
    // Execute without read: the folder can be passed through but not listed. The folders above it
    // are opened to everyone, so that this one alone stops the reader.
    fs::permissions(cacheBuild, fs::perms::owner_exec | fs::perms::others_exec);
    // Root can list a folder whatever its mode, so the state is asked for without privileges.
    const auto state = test::runUnprivileged([&] {
        switch (copy.cacheState()) {
            case CacheState::filled: return std::string("filled");
            case CacheState::missing: return std::string("missing");
            case CacheState::unknown: return std::string("unknown");
        }
        return std::string("?");
    });
    // Reporting missing here would be wrong: the folder does hold model/weights, it just cannot be
    // listed.
    EXPECT_EQ(state, "unknown");
}

TEST_F(CacheCopyTest, TheMonitorReadsTheCurrentCache) {
    using CacheState = RecognitionCacheMonitor::CacheState;
    // The monitor works out the current folder at each call, so the same files on disk can give
    // another answer once the recognizer or the bundle changes.
    EXPECT_EQ(RecognitionCacheMonitor::currentCacheState(), CacheState::missing);
    writeFile(cacheBuild / "model" / "weights", "x");
    EXPECT_EQ(RecognitionCacheMonitor::currentCacheState(), CacheState::filled);
    {
        // This build has no folder in the cache, and the entries of the other build do not count
        // for it.
        ScopedRecognizerIdentity otherBuild("another-build");
        EXPECT_EQ(RecognitionCacheMonitor::currentCacheState(), CacheState::missing);
    }
    {
        // Without an identifier no cache folder can be named, so nothing is known about it; that
        // is unknown, not missing. A recognizer without an identity, below, gives the same answer.
        platform::ScopedBundleOverride noIdentifier(platform::BundleInfo{std::nullopt, "1.0"});
        EXPECT_EQ(RecognitionCacheMonitor::currentCacheState(), CacheState::unknown);
    }
    ScopedRecognizerIdentity unnamed(std::nullopt);
    EXPECT_EQ(RecognitionCacheMonitor::currentCacheState(), CacheState::unknown);
}

}  // namespace
}  // namespace corvane
