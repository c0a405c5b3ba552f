/*
 * Copies real files, links and folders with copyItemDurably inside a temporary folder and checks
 * what arrives: contents, permission bits and link targets. A tree, single items and sources that
 * cannot be copied are tried in turn. Failures are compared as errno values in NSPOSIXErrorDomain,
 * and the disk is looked at afterwards, since a refused call must leave its target unchanged or
 * absent.
 */
#include "TextRecognitionSupport/cache/DurableCopy.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::fileMode;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

TEST(CopyItemDurably, CopiesATreeWithItsModesAndLinksAsLinks) {
    TemporaryFolder folder;
    const auto source = folder / "source";
    const std::string large(300 * 1024, 'z');  // more than one buffer's worth
    writeFile(source / "large.bin", large);
    writeFile(source / ".hidden" / "deep" / "file", "deep");
    writeFile(source / "outside-target", "outside");
    fs::create_symlink("large.bin", source / "relative-link");
    fs::create_symlink(folder / "elsewhere", source / "dangling-link");
    fs::permissions(source / "large.bin", fs::perms::owner_read | fs::perms::group_read);
    // Narrowed only after its contents are written: at 0500 an unprivileged owner can no longer
    // create "deep" in it. The copy meets the same order, as it has to fill its own ".hidden"
    // before taking the write bit away.
    fs::permissions(source / ".hidden", fs::perms::owner_read | fs::perms::owner_exec);

    RecognitionCache::copyItemDurably(source, folder / "copy");

    EXPECT_EQ(readFile(folder / "copy" / "large.bin"), large);
    EXPECT_EQ(fileMode(folder / "copy" / "large.bin"), 0440U);
    EXPECT_EQ(fileMode(folder / "copy" / ".hidden"), 0500U);
    EXPECT_EQ(readFile(folder / "copy" / ".hidden" / "deep" / "file"), "deep");
    EXPECT_EQ(fs::read_symlink(folder / "copy" / "relative-link"), "large.bin");
    EXPECT_EQ(fs::read_symlink(folder / "copy" / "dangling-link"), folder / "elsewhere");
    // Would exist if the copy had written through the dangling link instead of recreating it.
    EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

TEST(CopyItemDurably, CopiesASingleFileOrLinkAndNeverOverwrites) {
    TemporaryFolder folder;
    writeFile(folder / "file", "data");
    fs::create_symlink(folder / "file", folder / "link");
    writeFile(folder / "taken", "mine");

    RecognitionCache::copyItemDurably(folder / "file", folder / "file-copy");
    RecognitionCache::copyItemDurably(folder / "link", folder / "link-copy");

    EXPECT_EQ(readFile(folder / "file-copy"), "data");
    EXPECT_TRUE(fs::is_symlink(folder / "link-copy"));
    EXPECT_EQ(test::thrownCode("NSPOSIXErrorDomain",
                               [&] { RecognitionCache::copyItemDurably(folder / "file", folder / "taken"); }),
              EEXIST);
    EXPECT_EQ(readFile(folder / "taken"), "mine");
}

TEST(CopyItemDurably, AMissingSourceIsENOENTAndASpecialFileIsRefused) {
    TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(test::thrownCode("NSPOSIXErrorDomain",
                               [&] { RecognitionCache::copyItemDurably(folder / "gone", folder / "copy"); }),
              ENOENT);
    EXPECT_EQ(test::thrownCode("NSPOSIXErrorDomain",
                               [&] { RecognitionCache::copyItemDurably(folder / "pipe", folder / "copy"); }),
              ENOTSUP);
    // Both refused calls aim at this one path. symlink_status does not follow links, so even a
    // dangling link left there would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "copy")));
}

}  // namespace
}  // namespace corvane
