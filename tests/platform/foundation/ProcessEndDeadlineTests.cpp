#include "platform/foundation/ProcessEndDeadline.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Runs `child` in a forked process and returns its exit status (or minus the signal).
template <typename Child>
int statusOfChild(Child child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Work that never reaches a stop point ends with the process once the grace has passed;
// the status is the one the way out was taking.
TEST(ProcessEndDeadline, EndsTheProcessWithItsStatusWhenTheWayOutOutlastsTheGrace) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(statusOfChild([] {
                  const ProcessEndDeadline deadline(100ms, 7);
                  std::this_thread::sleep_for(60s);
              }),
              7);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST(ProcessEndDeadline, AWayOutDoneInTimeDisarmsIt) {
    EXPECT_EQ(statusOfChild([] {
                  { const ProcessEndDeadline deadline(10s, 7); }
                  std::this_thread::sleep_for(50ms);
                  ::_exit(3);
              }),
              3);
}

}  // namespace
}  // namespace platform
