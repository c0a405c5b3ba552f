#include "platform/foundation/BoundedChildRun.h"

#include "platform/foundation/CancellationError.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Ending = BoundedChildRun::Ending;
using corvane::test::thrownCode;

// Far above what any of these runs needs: it only keeps a broken run from hanging the tests.
constexpr auto patience = 20s;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> noise(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t index = 0; index < size; ++index) bytes[index] = static_cast<std::uint8_t>(index * 7919 >> 3);
    return bytes;
}

BoundedChildRun shell(const std::string& script, const std::vector<std::uint8_t>& input = {},
                      ChildRunLimits limits = {}) {
    return runBoundedChild("/bin/sh", {"-c", script}, input, limits, std::stop_token());
}

// A run on a thread of its own, so that a run that does not end fails the test instead of
// holding it.
template <typename Run>
auto withinPatience(Run run) {
    auto result = std::async(std::launch::async, std::move(run));
    if (result.wait_for(patience) != std::future_status::ready) {
        ADD_FAILURE() << "the run did not end";
        std::abort();
    }
    return result.get();
}

TEST(BoundedChildRun, HandsTheInputOverAndCollectsTheOutputAndTheExitStatus) {
    struct Case {
        const char* script;
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> output;
        int exitStatus;
    };
    // Eight megabytes each way are more than a pipe holds, so neither side may wait for the other.
    const auto large = noise(8 * 1024 * 1024);
    const std::vector<Case> cases{
        {"cat; exit 3", bytesOf("a page\n"), bytesOf("a page\n"), 3},
        {"cat", large, large, 0},
        {"cat > /dev/null; printf done", large, bytesOf("done"), 0},
        {"printf nothing-read", {}, bytesOf("nothing-read"), 0},
        {"kill -9 $$", {}, {}, 128 + 9},
        // What the child leaves running with the output open does not hold the run.
        {"sleep 2 2>/dev/null & printf left", {}, bytesOf("left"), 0},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.script);
        const auto result = withinPatience([&] { return shell(run.script, run.input); });
        EXPECT_EQ(result.ending, Ending::exited);
        EXPECT_EQ(result.exitStatus, run.exitStatus);
        EXPECT_TRUE(result.output == run.output) << result.output.size() << " bytes";
    }
}

TEST(BoundedChildRun, EndsAChildThatRunsPastItsTimeOrWritesPastItsLimit) {
    const auto overTime = withinPatience([] { return shell("printf started; exec sleep 60", {}, {300ms, 1024}); });
    EXPECT_EQ(overTime.ending, Ending::outOfTime);
    EXPECT_EQ(overTime.output, bytesOf("started"));

    const auto overOutput = withinPatience([] { return shell("cat; exec sleep 60", noise(100'000), {60s, 4096}); });
    EXPECT_EQ(overOutput.ending, Ending::outputTooLarge);

    // Exactly the limit is within it.
    const auto atLimit = withinPatience([] { return shell("cat", noise(4096), {60s, 4096}); });
    EXPECT_EQ(atLimit.ending, Ending::exited);
    EXPECT_EQ(atLimit.output.size(), 4096U);
}

TEST(BoundedChildRun, AStopEndsTheChildAtOnceAndThrowsCancellation) {
    std::stop_source stop;
    auto run = std::async(std::launch::async, [token = stop.get_token()] {
        return corvane::test::thrownError(
            [&] { runBoundedChild("/bin/sleep", {"60"}, {}, {60s, 1024}, token); });
    });
    EXPECT_EQ(run.wait_for(300ms), std::future_status::timeout) << "the child runs until stopped";
    stop.request_stop();
    ASSERT_EQ(run.wait_for(patience), std::future_status::ready);
    const auto error = run.get();
    ASSERT_TRUE(error);
    EXPECT_TRUE(dynamic_cast<const CancellationError*>(error.get()) != nullptr) << error->debugDescription();

    // Already stopped: nothing is started.
    EXPECT_TRUE(dynamic_cast<const CancellationError*>(
                    corvane::test::thrownError([&] {
                        runBoundedChild("/bin/sleep", {"60"}, {}, {60s, 1024}, stop.get_token());
                    }).get()) != nullptr);
}

TEST(BoundedChildRun, AProgramThatCannotBeStartedThrows) {
    EXPECT_EQ(thrownCode("NSPOSIXErrorDomain",
                         [] { runBoundedChild("/nonexistent/program", {}, {}, {}, std::stop_token()); }),
              ENOENT);
    EXPECT_EQ(thrownCode("NSPOSIXErrorDomain", [] { runBoundedChild("sh", {}, {}, {}, std::stop_token()); }),
              EINVAL);
}

}  // namespace
}  // namespace platform
