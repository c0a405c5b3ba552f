/*
 * Checks the text that names the operating system. One function takes the pretty name from the
 * first os-release file in a list that offers one, another joins it with the kernel release, and a
 * third does both for the running machine. The parsing cases write their own files, so they do not
 * depend on the distribution the tests run on.
 */
#include "platform/foundation/OperatingSystemVersion.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

namespace platform {
namespace {

using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

TEST(OperatingSystemVersion, ReadsThePrettyNameOfOsRelease) {
    TemporaryFolder folder;
    // Covers double, single and no quotes as well as backslash escapes. A commented line, an empty
    // value and an empty file all count as having no name.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Single \"quoted\"'\n", "Single \"quoted\""},
        {"PRETTY_NAME=Bare\n", "Bare"},
        {"PRETTY_NAME=\"Escaped \\\"name\\\" \\\\ \\$HOME\"\n", "Escaped \"name\" \\ $HOME"},
        {"#PRETTY_NAME=\"Commented\"\nNAME=Other\n", std::nullopt},
        {"PRETTY_NAME=\"\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [contents, expected] : cases) {
        writeFile(folder / "os-release", contents);
        EXPECT_EQ(osReleasePrettyName({folder / "os-release"}), expected) << contents;
    }
}

TEST(OperatingSystemVersion, FallsBackToTheNextOsReleaseFile) {
    TemporaryFolder folder;
    writeFile(folder / "without-name", "ID=debian\n");
    writeFile(folder / "usr-lib", "PRETTY_NAME=\"From usr/lib\"\n");
    // The first file does not exist and the second has no PRETTY_NAME; neither may end the search.
    EXPECT_EQ(osReleasePrettyName({folder / "missing", folder / "without-name", folder / "usr-lib"}), "From usr/lib");
    EXPECT_EQ(osReleasePrettyName({folder / "missing"}), std::nullopt);
}

TEST(OperatingSystemVersion, NamesTheDistributionAndTheKernelRelease) {
    EXPECT_EQ(describeOperatingSystem("Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64");
    EXPECT_EQ(describeOperatingSystem(std::nullopt, "6.1.0-18-amd64"), "Linux, kernel 6.1.0-18-amd64");
    EXPECT_EQ(describeOperatingSystem("Debian GNU/Linux 12 (bookworm)", std::nullopt),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(describeOperatingSystem(std::nullopt, std::nullopt), "Linux");
}

// The report that carries this text leaves the machine; it must not name the host.
TEST(OperatingSystemVersion, DescribesThisSystemWithoutItsHostName) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    const std::string text = operatingSystemVersionString();
    EXPECT_EQ(text, describeOperatingSystem(osReleasePrettyName(), std::string(names.release)));
    const std::string host = names.nodename;
    // A host name can also be part of the legitimate text: a machine called amd64 would be found
    // in the release 6.1.0-18-amd64. The check is made only where such a match is ruled out.
    if (!host.empty() && osReleasePrettyName().value_or("").find(host) == std::string::npos &&
        std::string(names.release).find(host) == std::string::npos) {
        EXPECT_EQ(text.find(host), std::string::npos);
    }
}

}  // namespace
}  // namespace platform
