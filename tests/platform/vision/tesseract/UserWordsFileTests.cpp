#include "platform/vision/tesseract/UserWordsFile.h"

#include "platform/foundation/Error.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace platform::vision {
namespace {

using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;

mode_t permissions(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

std::string contents(const std::filesystem::path& path) {
    std::ifstream stream(path);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST(UserWordsFile, IsPrivateWhileItLivesAndGoneAfterwards) {
    TemporaryFolder temporary;
    const ScopedEnvironment tmpdir("TMPDIR", temporary.path().string());
    std::filesystem::path path;
    {
        const UserWordsFile file({"Corvane", "", "Kubernetes", "two\nlines", "naïve"});
        path = file.path();
        EXPECT_EQ(path.parent_path().parent_path(), temporary.path());
        EXPECT_EQ(permissions(path), 0600U);
        EXPECT_EQ(permissions(path.parent_path()), 0700U);
        EXPECT_EQ(contents(path), "Corvane\nKubernetes\nnaïve\n");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

TEST(UserWordsFile, AnUnusableTemporaryFolderIsAnError) {
    TemporaryFolder temporary;
    const ScopedEnvironment tmpdir("TMPDIR", (temporary / "missing").string());
    try {
        const UserWordsFile file({"Corvane"});
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.domain(), NSPOSIXErrorDomain);
    }
}

}  // namespace
}  // namespace platform::vision
