/*
 * Checks the file that hands a word list to Tesseract: its place under TMPDIR, its modes and
 * contents, its removal when the object goes out of scope, and the error raised when TMPDIR is
 * unusable.
 */
#include "platform/vision/tesseract/detail/UserWordsFile.h"

#include "platform/foundation/Error.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;

using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::fileMode;
using corvane::test::readFile;

TEST(UserWordsFile, IsPrivateWhileItLivesAndGoneAfterwards) {
    TemporaryFolder temporary;
    const ScopedEnvironment tmpdir("TMPDIR", temporary.path().string());
    // Declared outside the block so that the path can still be checked once the file object is
    // destroyed.
    std::filesystem::path path;
    {
        // The empty entry and the one holding a line break must be left out, since each line is
        // one word.
        const UserWordsFile file({"Corvane", "", "Kubernetes", "two\nlines", "naïve"});
        path = file.path();
        EXPECT_EQ(path.parent_path().parent_path(), temporary.path());
        EXPECT_EQ(fileMode(path), 0600U);
        EXPECT_EQ(fileMode(path.parent_path()), 0700U);
        EXPECT_EQ(readFile(path), "Corvane\nKubernetes\nnaïve\n");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

TEST(UserWordsFile, AnUnusableTemporaryFolderIsAnError) {
    TemporaryFolder temporary;
    const ScopedEnvironment tmpdir("TMPDIR", (temporary / "missing").string());
    thrownCode(NSPOSIXErrorDomain, [] { const UserWordsFile file({"Corvane"}); });
}

}  // namespace
}  // namespace platform::vision
