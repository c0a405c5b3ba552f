/*
 * Moves files, folders and links with renameWithoutReplacing and looks at both names afterwards. A
 * free target must receive the source unchanged, an occupied one must give EEXIST with source and
 * target left as they were, and a missing source gives ENOENT. Each test works in temporary
 * folders, so the names it finds are its own.
 */
#include "platform/foundation/RenameWithoutReplacing.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::test::namesIn;
using corvane::test::readFile;
using corvane::test::TemporaryFolder;
using corvane::test::thrownCode;
using corvane::test::writeFile;

TEST(RenameWithoutReplacing, MovesFilesFoldersAndLinksIntoAFreeName) {
    TemporaryFolder folder;
    writeFile(folder / "file", "f");
    writeFile(folder / "tree" / "inner", "t");
    // The link stores the relative name "file". That file is moved first, so the link dangles by
    // the time it is moved itself, and following it would fail.
    fs::create_symlink("file", folder / "link");

    renameWithoutReplacing(folder / "file", folder / "file-moved");
    renameWithoutReplacing(folder / "tree", folder / "tree-moved");
    renameWithoutReplacing(folder / "link", folder / "link-moved");

    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"file-moved", "link-moved", "tree-moved"}));
    EXPECT_EQ(readFile(folder / "tree-moved" / "inner"), "t");
    EXPECT_EQ(fs::read_symlink(folder / "link-moved"), "file");
}

// A plain rename would replace each of these targets (an empty folder included).
TEST(RenameWithoutReplacing, NeverReplacesWhatStandsAtTheTarget) {
    // The lambdas capture nothing and so convert to plain function pointers; each makes its kind
    // of target in a fresh folder.
    struct Case {
        const char* name;
        bool sourceIsFolder;
        void (*makeTarget)(const fs::path&);
    } cases[] = {
        {"file over file", false, [](const fs::path& p) { writeFile(p, "old"); }},
        {"folder over empty folder", true, [](const fs::path& p) { fs::create_directory(p); }},
        {"file over dangling link", false, [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
        {"folder over link", true, [](const fs::path& p) { fs::create_symlink("/", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto source = folder / "source";
        if (c.sourceIsFolder) {
            writeFile(source / "inner", "new");
        } else {
            writeFile(source, "new");
        }
        c.makeTarget(folder / "target");
        // symlink_status looks at the link itself; plain status would follow the dangling one and
        // report that nothing is there.
        const auto before = fs::symlink_status(folder / "target").type();

        EXPECT_EQ(thrownCode("NSPOSIXErrorDomain", [&] { renameWithoutReplacing(source, folder / "target"); }),
                  EEXIST);
        EXPECT_EQ(fs::symlink_status(folder / "target").type(), before);
        EXPECT_TRUE(fs::exists(fs::symlink_status(source)));
        // Files and folders are also checked for their content, since a replaced one could have
        // the same type as before.
        if (before == fs::file_type::regular) {
            EXPECT_EQ(readFile(folder / "target"), "old");
        }
        if (before == fs::file_type::directory) {
            EXPECT_TRUE(fs::is_empty(folder / "target"));
        }
    }
}

TEST(RenameWithoutReplacing, AMissingSourceIsANoSuchFileError) {
    TemporaryFolder folder;
    EXPECT_EQ(thrownCode("NSPOSIXErrorDomain", [&] { renameWithoutReplacing(folder / "gone", folder / "target"); }),
              ENOENT);
}

}  // namespace
}  // namespace platform
