/*
 * Copies single cache entries from one build folder to another, either whole with copyEntry or in
 * stages: entryPlacement works out the paths, copyEntryToTemporary fills a hidden item beside the
 * final one, and moveEntryIntoPlace gives it its final name. Running the stages apart lets a test
 * change the disk between copy and move. A result of false means that nothing was placed because
 * the name was refused, the source was gone or the place was taken; other failures are thrown.
 * Copies that break off leave hidden items, which removeStaleTemporaryItems later sweeps by name
 * and age.
 */
#include "TextRecognitionSupport/cache/CacheEntries.h"
#include "TextRecognitionSupport/cache/EntryCopy.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

const std::string kCacheResetDomain = "TextRecognitionSupport.CacheResetError";

// Two build folders side by side, the source holding "model/weights" and "model/tree/".
class EntryCopyTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile(source / "model" / "weights", "w");
        writeFile(source / "model" / "tree" / "inner", "i");
    }

    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order of declaration. SetUp creates only the source, so the destination
    // is missing until a test or a copy makes it.
    TemporaryFolder folder;
    fs::path source = folder / "source-build";
    fs::path destination = folder / "destination-build";
};

TEST_F(EntryCopyTest, PlacesTheTemporaryItemHiddenBesideTheFinalOne) {
    const auto placement = RecognitionCache::entryPlacement("model/weights", destination);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->folder, destination / "model");
    EXPECT_EQ(placement->item, destination / "model" / "weights");
    EXPECT_EQ(placement->temporaryItem.parent_path(), destination / "model");
    const std::string name = placement->temporaryItem.filename().string();
    // A dot, the item's name, a dot and an upper-case UUID of version 4: the third group starts
    // with the version digit 4, the fourth with the variant digit 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\.weights\.[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12})")))
        << name;
    EXPECT_TRUE(RecognitionCache::isSkippedEntryName(name));
    // A second placement of the same entry gets another UUID, so two copies of one entry do not
    // fill the same temporary item.
    EXPECT_NE(RecognitionCache::entryPlacement("model/weights", destination)->temporaryItem, placement->temporaryItem);
}

TEST_F(EntryCopyTest, AnythingButTwoPlainNamesIsRefusedAndTouchesNothing) {
    // An entry is exactly two non-empty names, neither "." nor "..": "weights" has one name,
    // "model/tree/inner" three, and "model//weights" an empty one in the middle.
    // "model/tree/inner" does exist in the source, so it is the shape that gets it refused, not a
    // missing file.
    for (const char* entry : {"weights", "/weights", "model/", "/", "", "model//weights", "model/tree/inner",
                              "../model/weights", "model/..", "./weights", "model/."}) {
        EXPECT_FALSE(RecognitionCache::entryPlacement(entry, destination)) << entry;
        EXPECT_FALSE(RecognitionCache::copyEntry(entry, source, destination)) << entry;
    }
    EXPECT_FALSE(fs::exists(destination));
    // "../model/weights" taken from the destination would land here, one level above the build
    // folder.
    EXPECT_FALSE(fs::exists(folder / "model"));
}

TEST_F(EntryCopyTest, CopiesFilesAndFoldersCreatingTheMissingFolders) {
    EXPECT_TRUE(RecognitionCache::copyEntry("model/weights", source, destination));
    EXPECT_TRUE(RecognitionCache::copyEntry("model/tree", source, destination));

    EXPECT_EQ(readFile(destination / "model" / "weights"), "w");
    EXPECT_EQ(readFile(destination / "model" / "tree" / "inner"), "i");
    EXPECT_EQ(namesIn(destination / "model"), (std::vector<std::string>{"tree", "weights"})) << "no temporary left";
}

TEST_F(EntryCopyTest, AVanishedSourceIsNotCopiedAndLeavesNoTemporaryItem) {
    EXPECT_FALSE(RecognitionCache::copyEntry("model/gone", source, destination));
    // Here even the first-level folder is missing from the source; that counts as a vanished item
    // too, not as an error.
    EXPECT_FALSE(RecognitionCache::copyEntry("other/gone", source, destination));
    EXPECT_TRUE(namesIn(destination / "model").empty());
}

TEST_F(EntryCopyTest, AnItemAlreadyInPlaceIsKeptAndNotCounted) {
    writeFile(destination / "model" / "weights", "theirs");
    EXPECT_FALSE(RecognitionCache::copyEntry("model/weights", source, destination));
    EXPECT_EQ(readFile(destination / "model" / "weights"), "theirs");
    EXPECT_EQ(namesIn(destination / "model"), std::vector<std::string>{"weights"});
}

// Another writer puts the item in place between the copy and the move: the move must not
// replace it (a plain rename would), and the temporary copy goes.
TEST_F(EntryCopyTest, AnItemThatAppearsBeforeTheMoveIsNeverReplaced) {
    for (const char* entry : {"model/weights", "model/tree"}) {
        SCOPED_TRACE(entry);
        const auto placement = RecognitionCache::entryPlacement(entry, destination);
        ASSERT_TRUE(placement);
        ASSERT_TRUE(RecognitionCache::copyEntryToTemporary(entry, source, destination, *placement));
        ASSERT_TRUE(fs::exists(placement->temporaryItem));

        // The rival item has the same kind as the entry. Its folder gets a child of its own, so a
        // merge with the copied tree would show up as an extra name beside "theirs".
        if (fs::is_directory(source / entry)) {
            writeFile(placement->item / "theirs", "theirs");
        } else {
            writeFile(placement->item, "theirs");
        }

        // Losing the race is an ordinary result, reported as false; the move itself removes the
        // temporary copy.
        EXPECT_FALSE(RecognitionCache::moveEntryIntoPlace(*placement));
        EXPECT_FALSE(fs::exists(placement->temporaryItem));
        const auto kept = fs::is_directory(placement->item) ? placement->item / "theirs" : placement->item;
        EXPECT_EQ(readFile(kept), "theirs");
    }
    EXPECT_EQ(namesIn(destination / "model"), (std::vector<std::string>{"tree", "weights"}));
    // The source's "inner" must not have been added to the other writer's folder.
    EXPECT_EQ(namesIn(destination / "model" / "tree"), std::vector<std::string>{"theirs"});
}

TEST_F(EntryCopyTest, AMoveThatFailsForAnotherReasonIsThrownAndCleansUp) {
    const auto placement = RecognitionCache::entryPlacement("model/weights", destination);
    ASSERT_TRUE(RecognitionCache::copyEntryToTemporary("model/weights", source, destination, *placement));
    // Takes away what the move is about to rename, so it fails with ENOENT rather than because the
    // place is taken. Unlike a source that vanished before the copy, this must not be turned into
    // false.
    fs::remove(placement->temporaryItem);

    EXPECT_EQ(test::thrownCode("NSPOSIXErrorDomain", [&] { RecognitionCache::moveEntryIntoPlace(*placement); }),
              ENOENT);
    EXPECT_TRUE(namesIn(destination / "model").empty());
}

// A copy must never land through a link, wherever the link stands.
TEST_F(EntryCopyTest, ADestinationFolderThatIsALinkIsRefused) {
    writeFile(folder / "elsewhere" / "keep", "k");
    struct Case {
        const char* name;
        fs::path link;
    } cases[] = {
        {"first-level folder", destination / "model"},
        {"build folder", destination},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the link or folder of the round before. remove_all deletes a link itself, so
        // "elsewhere" and its file last through both rounds.
        fs::remove_all(destination);
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(folder / "elsewhere", c.link);

        // Code 2 of this domain is also what requireDirectory throws for a link that stands where
        // a folder is needed.
        EXPECT_EQ(test::thrownCode(kCacheResetDomain,
                                   [&] { RecognitionCache::copyEntry("model/weights", source, destination); }),
                  2);
        // Neither a "model" folder nor a temporary item may have been made behind the link.
        EXPECT_EQ(namesIn(folder / "elsewhere"), std::vector<std::string>{"keep"});
    }
}

TEST_F(EntryCopyTest, AFailedCopyIsThrownAndLeavesItsHiddenTemporaryItem) {
    // A pipe deeper in the tree makes the copy of the whole folder fail with the same ENOTSUP that
    // copyItemDurably gives for a pipe on its own.
    ASSERT_EQ(::mkfifo((source / "model" / "tree" / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(test::thrownCode("NSPOSIXErrorDomain",
                               [&] { RecognitionCache::copyEntry("model/tree", source, destination); }),
              ENOTSUP);
    const auto left = namesIn(destination / "model");
    // Asserted, not just expected, because front() below needs an element.
    ASSERT_EQ(left.size(), 1U);
    EXPECT_TRUE(left.front().starts_with(".tree.")) << left.front();
    EXPECT_TRUE(RecognitionCache::entries(destination).empty()) << "a temporary item never counts as an entry";
}

// Sets the last change of `path` itself to `age` ago.
void makeOld(const fs::path& path, std::chrono::seconds age) {
    const auto since1970 = std::chrono::duration_cast<std::chrono::seconds>(
                               (std::chrono::system_clock::now() - age).time_since_epoch())
                               .count();
    const timespec times[2] = {{since1970, 0}, {since1970, 0}};
    // AT_SYMLINK_NOFOLLOW dates a link itself and not its target. A failed assertion leaves only
    // this helper; the calling test goes on with the failure recorded.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A copy killed half-way leaves ".<item>.<UUID>" beside the entry; an old one is swept
// (a file, or a folder with its contents), and nothing else: not entries, not other hidden
// names, not a lower-case or short suffix, not a young item a copy may be filling, and
// nothing through a link.
TEST_F(EntryCopyTest, StaleTemporaryItemsAreSweptAndNothingElse) {
    const std::string uuid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    writeFile(destination / "model" / "weights", "entry");
    writeFile(destination / "model" / (".weights." + uuid), "partial");
    writeFile(destination / "other" / (".tree." + uuid) / "inner" / "file", "partial");
    // Each name misses one condition for the sweep: a lower-case UUID, a cut one, too young, no
    // UUID at all, no leading dot, and last a link whose name and age would both fit.
    const std::vector<std::string> kept = {".weights.0f8fad5b-d9cb-469f-a165-70867728950e", ".weights.0F8FAD5B",
                                           ".young." + uuid, ".hidden", "weights." + uuid, ".link." + uuid};
    for (const auto& name : kept) {
        if (name.starts_with(".link.")) {
            fs::create_symlink(source / "model", destination / "model" / name);
        } else {
            writeFile(destination / "model" / name, "x");
        }
    }
    // Stands where a first-level folder would, so a sweep that followed it would meet the old,
    // well-named item written into the source below.
    fs::create_directory_symlink(source, destination / "linked");
    writeFile(source / (".weights." + uuid), "the source is not ours to sweep");
    makeOld(source / (".weights." + uuid), std::chrono::hours(2));
    // Two minutes is already old enough to be swept, while ".young." keeps the time of its writing
    // and stays.
    makeOld(destination / "model" / (".weights." + uuid), std::chrono::minutes(2));
    // Dated after its contents are written, since adding a child renews a folder's time. The file
    // inside stays fresh, so the age that counts is that of the temporary item itself.
    makeOld(destination / "other" / (".tree." + uuid), std::chrono::hours(2));
    for (const auto& name : kept) {
        if (!name.starts_with(".young.")) makeOld(destination / "model" / name, std::chrono::hours(2));
    }

    // One file in "model" and one tree in "other"; a tree counts once, whatever it holds.
    EXPECT_EQ(RecognitionCache::removeStaleTemporaryItems(destination), 2U);

    auto expected = kept;
    expected.push_back("weights");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(destination / "model"), expected);
    EXPECT_TRUE(fs::is_empty(destination / "other"));
    EXPECT_EQ(readFile(source / (".weights." + uuid)), "the source is not ours to sweep");
    // A build folder that does not exist has nothing to sweep and is not an error.
    EXPECT_EQ(RecognitionCache::removeStaleTemporaryItems(folder / "missing"), 0U);
}

}  // namespace
}  // namespace corvane
