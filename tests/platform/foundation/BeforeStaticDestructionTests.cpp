#include "platform/foundation/BeforeStaticDestruction.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// What the child writes to, as it ends.
int reportDescriptor = -1;

void report(const char* what) { [[maybe_unused]] const auto written = ::write(reportDescriptor, what, 1); }

struct Witness {
    Witness() = default;
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;
    ~Witness() { report("s"); }
};

// Made on first use, like the process-wide objects a worker reaches, and after the steps were
// asked for: exit() destroys it before anything registered earlier with atexit().
void makeWitness() { static const Witness witness; }

// Everything the child writes until it has ended, and how it ended.
struct Ended {
    std::string written;
    int status = -1;
};

// Runs `child` in a forked process whose exit() comes from beneath main, as Qt's does.
template <typename Child>
Ended runChild(Child child) {
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        reportDescriptor = ends[1];
        child();
        ::_exit(99);  // not reached: the child calls exit() itself
    }
    ::close(ends[1]);
    Ended ended;
    std::array<char, 16> buffer{};
    for (ssize_t count = 0; (count = ::read(ends[0], buffer.data(), buffer.size())) > 0;) {
        ended.written.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return ended;
}

TEST(BeforeStaticDestruction, StepsRunBeforeAnyStaticObjectIsDestroyedLastAskedFirst) {
    const auto ended = runChild([] {
        runBeforeStaticDestruction([] { report("1"); });
        runBeforeStaticDestruction([] { report("2"); });
        makeWitness();
        std::exit(7);
    });
    EXPECT_EQ(ended.written, "21s");
    EXPECT_EQ(ended.status, 7);
}

}  // namespace
}  // namespace platform
