/*
 * Builds a small tree of folders and checks which file findExecutable picks for a name and a
 * search path. Patterns with "@" are expanded to real paths on the way in and results are
 * shortened back on the way out, so the table of cases stays independent of where the temporary
 * folder lies. The parameterised fixture and the plain tests share the same tree. The last tests
 * change the process's current folder and PATH and put them back.
 */
#include "platform/foundation/ExecutableSearch.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace platform {
namespace {

using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

// Folders "a", "b" and "c" of a temporary folder: "a" holds a file "tool" that cannot be run
// and a folder "both"; "b" holds executables "tool" and "both"; "c" holds an executable
// "tool" and a link "linked" to b's "tool". A search path names them with "@" standing for
// the temporary folder.
class ExecutableSearch : public ::testing::Test {
protected:
    ExecutableSearch() {
        // Written without execute permission, unlike the files from makeExecutable; the cases that
        // skip folder "a" depend on it.
        writeFile(folder_ / "a" / "tool", "#!/bin/sh\n");
        std::filesystem::create_directories(folder_ / "a" / "both");
        makeExecutable(folder_ / "b" / "tool");
        makeExecutable(folder_ / "b" / "both");
        makeExecutable(folder_ / "c" / "tool");
        std::filesystem::create_symlink(folder_ / "b" / "tool", folder_ / "c" / "linked");
    }

    static void makeExecutable(const std::filesystem::path& path) {
        writeFile(path, "#!/bin/sh\nexit 0\n");
        // Replaces the mode with 0700, which gives the owner the execute bit the search looks for.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    std::string searchPath(std::string pattern) const {
        for (auto at = pattern.find('@'); at != std::string::npos; at = pattern.find('@', at)) {
            pattern.replace(at, 1, folder_.path().string());
            // Moves past the inserted path, so an "@" inside the folder's own name is not expanded
            // again. With /tmp/x, "@/a:@/b" has its first "@" replaced at 0, the search goes on
            // from 6, finds the next at 9 and ends as "/tmp/x/a:/tmp/x/b".
            at += folder_.path().string().size();
        }
        return pattern;
    }

    std::optional<std::string> found(std::string_view name, const std::string& pattern) const {
        const auto path = findExecutable(name, searchPath(pattern));
        if (!path) return std::nullopt;
        // Cuts the prefix by length alone, so the path must lie inside the temporary folder: with
        // /tmp/x, "/tmp/x/b/tool" becomes "@/b/tool".
        return "@" + path->string().substr(folder_.path().string().size());
    }

    TemporaryFolder folder_;
};

struct SearchCase {
    std::string name;
    std::string program;
    std::string searchPath;
    std::optional<std::string> expected;
};

// GoogleTest finds this by argument type and prints the case name in place of the raw bytes.
void PrintTo(const SearchCase& search, std::ostream* out) { *out << search.name; }

// The base fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ExecutableSearchFinds : public ExecutableSearch, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ExecutableSearchFinds, TheFirstExecutableFileOfThatName) {
    EXPECT_EQ(found(GetParam().program, GetParam().searchPath), GetParam().expected)
        << "searching " << searchPath(GetParam().searchPath);
}

// "::b:./b:@/c:" splits into two empty entries, "b", "./b", "@/c" and a last empty one, and only
// "@/c" is absolute. The two names with a slash would reach b's real "tool" if they were simply
// joined to the folder, so nullopt shows that the name itself is refused. The link is returned
// under its own path, not its target's.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExecutableSearchFinds,
    ::testing::Values(SearchCase{"InTheOnlyFolder", "tool", "@/b", "@/b/tool"},
                      SearchCase{"FirstFolderWins", "tool", "@/c:@/b", "@/c/tool"},
                      SearchCase{"FileThatCannotRunIsSkipped", "tool", "@/a:@/b", "@/b/tool"},
                      SearchCase{"FolderOfThatNameIsSkipped", "both", "@/a:@/b", "@/b/both"},
                      SearchCase{"LinkIsFoundWhereItLies", "linked", "@/c", "@/c/linked"},
                      SearchCase{"EmptyAndRelativeEntriesAreSkipped", "tool", "::b:./b:@/c:", "@/c/tool"},
                      SearchCase{"Missing", "nothing", "@/a:@/b:@/c", std::nullopt},
                      SearchCase{"EmptySearchPath", "tool", "", std::nullopt},
                      SearchCase{"NameWithASlash", "b/tool", "@", std::nullopt},
                      SearchCase{"NameClimbingOut", "../b/tool", "@/a", std::nullopt},
                      SearchCase{"EmptyName", "", "@/b", std::nullopt}),
    [](const auto& row) { return row.param.name; });

TEST_F(ExecutableSearch, RelativeEntriesAreSkippedEvenWhenTheCurrentFolderHoldsTheProgram) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    const auto inCurrent = findExecutable("tool", "b:.:");
    // The current folder belongs to the whole process, so it is restored before the check.
    std::filesystem::current_path(previous);
    EXPECT_EQ(inCurrent, std::nullopt);
}

TEST_F(ExecutableSearch, FindExecutableInPathReadsTheProcessPath) {
    {
        // The "tool" in "a" cannot be run, so the one in "c" is the answer.
        ScopedEnvironment path("PATH", searchPath("@/a:@/c"));
        EXPECT_EQ(findExecutableInPath("tool"), folder_ / "c" / "tool");
    }
    {
        // With PATH unset there is no built-in default to fall back on.
        ScopedEnvironment path("PATH", std::nullopt);
        EXPECT_EQ(findExecutableInPath("tool"), std::nullopt);
    }
}

}  // namespace
}  // namespace platform
