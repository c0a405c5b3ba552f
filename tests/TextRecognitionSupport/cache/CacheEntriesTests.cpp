/*
 * Checks how cache folders are listed, reduced to two-level entry names and measured in bytes.
 * Each test builds a small tree in a temporary folder and compares the result with names or sizes
 * worked out by hand. The trees mix in hidden files, temporaries and links, since listing, entries
 * and sizes treat these differently.
 */
#include "TextRecognitionSupport/cache/CacheEntries.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using RecognitionCache::Entries;
using test::TemporaryFolder;
using test::writeFile;

// Takes its own copy to sort, since a file system promises no order for the names in a folder.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ListDirectory, GivesEveryNameOfAFolderAndNoneForAnythingElse) {
    TemporaryFolder folder;
    writeFile(folder / "dir" / "a", "x");
    writeFile(folder / "dir" / ".hidden", "x");
    fs::create_directory(folder / "dir" / "sub");
    writeFile(folder / "file", "x");
    fs::create_directory_symlink(folder / "dir", folder / "link");
    fs::create_directory(folder / "empty");

    EXPECT_EQ(sorted(*RecognitionCache::listDirectory(folder / "dir")),
              (std::vector<std::string>{".hidden", "a", "sub"}));
    EXPECT_EQ(sorted(*RecognitionCache::listDirectory(folder / "link")),
              (std::vector<std::string>{".hidden", "a", "sub"}))
        << "listing follows a final link";
    // An empty folder gives an empty list, while a path that is no folder gives nullopt, so
    // callers can tell the two apart.
    EXPECT_EQ(RecognitionCache::listDirectory(folder / "empty"), std::vector<std::string>{});
    EXPECT_EQ(RecognitionCache::listDirectory(folder / "file"), std::nullopt);
    EXPECT_EQ(RecognitionCache::listDirectory(folder / "missing"), std::nullopt);
    EXPECT_EQ(RecognitionCache::listDirectory(folder / "file" / "below"), std::nullopt);
}

TEST(ListDirectory, AnUnreadableFolderIsAnError) {
    TemporaryFolder folder;
    // The unprivileged caller must be able to pass through the temporary folder, or it would fail
    // there and not at locked.
    fs::permissions(folder.path(), fs::perms::all);
    writeFile(folder / "locked" / "a", "x");
    // Execute without read permission lets a process enter the folder but not list it, which is
    // the EACCES case.
    fs::permissions(folder / "locked", fs::perms::owner_exec | fs::perms::others_exec);

    // The superuser bypasses permission bits, so the listing runs without privileges, and its
    // outcome comes back as text.
    const auto result = test::runUnprivileged([&] {
        const auto error = test::thrownError([&] { RecognitionCache::listDirectory(folder / "locked"); });
        return error ? error->domain() + " " + std::to_string(error->code()) : "ok";
    });
    EXPECT_EQ(result, "NSPOSIXErrorDomain " + std::to_string(EACCES));
}

TEST(Entries, AreTwoLevelNamesWithoutHiddenOrTemporaryOnes) {
    TemporaryFolder folder;
    const auto build = folder / "build";
    writeFile(build / "modelA" / "weights.bin", "1");
    fs::create_directories(build / "modelA" / "compiled");
    writeFile(build / "modelA" / ".weights.bin.0F8A-TEMP", "partial");
    writeFile(build / "modelA" / "weights.tmp.1", "partial");
    writeFile(build / "Upper" / "x", "1");
    writeFile(build / ".hiddenModel" / "x", "1");
    writeFile(build / "model.tmp.7" / "x", "1");
    fs::create_directory(build / "emptyModel");
    writeFile(build / "loose-file", "not a folder: contributes nothing");
    // deep counts as a second-level name of modelA, but the file inside it adds nothing. The empty
    // model folder and the loose file give no entry either, as neither has a folder and a name to
    // join.
    writeFile(build / "modelA" / "deep" / "third-level", "only two levels count");

    EXPECT_EQ(RecognitionCache::entries(build),
              (Entries{"Upper/x", "modelA/compiled", "modelA/deep", "modelA/weights.bin"}));
    EXPECT_EQ(RecognitionCache::entries(folder / "missing"), Entries{});
}

// A name is skipped if it starts with a full stop or holds ".tmp." with both stops, in lower case.
// So "a.tmp.b" is skipped, while "model.tmp", "tmp.model" and "m.TMP.x" are kept.
TEST(Entries, SkipNamesThatAreHiddenOrHoldTmp) {
    struct Case {
        const char* name;
        bool skipped;
    } cases[] = {
        {"model", false},      {".model", true},        {"a.tmp.b", true},  {".tmp.", true},
        {"model.tmp", false},  {"tmp.model", false},    {"m.TMP.x", false}, {"..", true},
        {"model.", false},     {"x.tmp.", true},
    };
    for (const auto& c : cases) EXPECT_EQ(RecognitionCache::isSkippedEntryName(c.name), c.skipped) << c.name;
}

TEST(FolderSize, AddsEveryFileBelowHiddenOnesTooButNoLinkedFile) {
    TemporaryFolder folder;
    writeFile(folder / "big" / "1234567890", "1234567890");
    writeFile(folder / "copy" / "a" / "b", "12345");
    writeFile(folder / "copy" / ".hidden" / "c", "123");
    writeFile(folder / "copy" / "d", "1");
    fs::create_symlink(folder / "big" / "1234567890", folder / "copy" / "linked-file");
    fs::create_directory_symlink(folder / "big", folder / "copy" / "linked-folder");

    // The three real files give 5 + 3 + 1 = 9. Following the file link would add 10 bytes, and
    // following the folder link another 10.
    EXPECT_EQ(RecognitionCache::folderSize(folder / "copy"), 9U);
    EXPECT_EQ(RecognitionCache::folderSize(folder / "missing"), 0U);
}

}  // namespace
}  // namespace corvane
