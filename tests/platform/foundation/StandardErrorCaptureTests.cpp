/*
 * Checks that a capture takes what reaches standard error from the process, its threads and its
 * children, and that the old target gets output again afterwards. A file stands in for the
 * terminal, so the test can read what got through. The two nest: TerminalFile redirects first and
 * the capture lives inside it.
 */
#include "platform/foundation/StandardErrorCapture.h"
#include "platform/foundation/UniqueDescriptor.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace platform {
namespace {

void writeToStandardError(const std::string& text) {
    ASSERT_EQ(::write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Standard error pointed at a file of the test's while alive, so that what reaches the
// "terminal" can be read back.
class TerminalFile {
public:
    explicit TerminalFile(const std::filesystem::path& file)
        : path_(file), original_(::dup(STDERR_FILENO)) {
        const UniqueDescriptor terminal(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        // Flushed before the switch, so that text still buffered goes to the old target.
        std::fflush(stderr);
        ::dup2(terminal.get(), STDERR_FILENO);
    }
    ~TerminalFile() {
        std::fflush(stderr);
        ::dup2(original_.get(), STDERR_FILENO);
    }
    TerminalFile(const TerminalFile&) = delete;
    TerminalFile& operator=(const TerminalFile&) = delete;

    std::string written() const { return contentOf(path_); }

private:
    std::filesystem::path path_;
    // Copied before the constructor's body redirects descriptor 2; the destructor needs it to
    // restore the original.
    UniqueDescriptor original_;
};

TEST(StandardErrorCapture, KeepsWhatTheProcessItsThreadsAndChildrenWriteOffTheTerminal) {
    const corvane::test::TemporaryFolder folder;
    const TerminalFile terminal(folder / "terminal");
    writeToStandardError("before\n");
    {
        const StandardErrorCapture capture;
        writeToStandardError("own\n");
        std::fprintf(stderr, "buffered ");
        std::thread([] { writeToStandardError("thread\n"); }).join();
        // The shell inherits descriptor 2, so its output is caught only if the descriptor itself
        // is redirected, not just the stderr stream.
        ASSERT_EQ(std::system("echo child >&2"), 0);
        EXPECT_EQ(capture.text(4096), "own\nbuffered thread\nchild\n");
        // Five bytes are the four of "own\n" and the first of "buffered".
        EXPECT_EQ(capture.text(5), "own\nb");
    }
    writeToStandardError("after\n");
    EXPECT_EQ(terminal.written(), "before\nafter\n");
}

}  // namespace
}  // namespace platform
