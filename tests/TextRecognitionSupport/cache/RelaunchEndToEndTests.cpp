#include "TextRecognitionSupport/cache/RecognitionCache.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PosixProcessLauncher.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestChild.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TemporaryFolder;
using test::writeFile;

// While alive, orphans of this process's children come to it, as they would to init: the
// test can then wait for the new instance once the old one, its parent, has quit.
class ScopedSubreaper {
public:
    ScopedSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1UL, 0UL, 0UL, 0UL); }
    ~ScopedSubreaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0UL, 0UL, 0UL, 0UL); }
    ScopedSubreaper(const ScopedSubreaper&) = delete;
    ScopedSubreaper& operator=(const ScopedSubreaper&) = delete;
};

// The exit status of `pid`, a grandchild whose parent has ended and which has ended or
// soon will: it came to this process, or its parent reaped it before it ended (nothing then).
std::optional<int> reapOrphan(pid_t pid) {
    std::optional<int> exitStatus;
    const bool ended = test::pollUntil(
        [&] {
            int status = 0;
            const pid_t result = ::waitpid(pid, &status, WNOHANG);
            if (result == pid) exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return result == pid || (result < 0 && errno != EINTR);
        },
        test::kChildPatience);
    if (!ended) ADD_FAILURE() << "the relaunched instance did not end";
    return exitStatus;
}

// The report of the stand-in application: the events of each instance, by process id, in
// the order they came.
using Events = std::map<pid_t, std::vector<std::string>>;

Events eventsIn(const std::string& text) {
    Events events;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        events[static_cast<pid_t>(std::stol(line.substr(0, space)))].push_back(line.substr(space + 1));
    }
    return events;
}

// A user account of its own with a filled model cache and a backup copy, for the real
// bundle identifier the stand-in is built with.
class RelaunchEndToEnd : public ::testing::Test {
protected:
    RelaunchEndToEnd() {
        writeFile(cacheFolder / "engine-5" / "model" / "weights", "w");
        writeFile(cacheFolder / "older-build" / "x", "y");
        writeFile(copyFolder / "engine-5" / "model" / "weights", "w");
    }

    // The events once a relaunched instance has reached "about to quit", or whatever came
    // within the patience.
    Events waitForRelaunchedInstance() const {
        Events events;
        test::pollUntil(
            [&] {
                events = eventsIn(test::readFile(reportFile));
                return std::any_of(events.begin(), events.end(), [](const auto& instance) {
                    const auto& list = instance.second;
                    return list.front().starts_with("started relaunched=1") && list.back() == "about to quit";
                });
            },
            test::kChildPatience);
        return events;
    }

    // Starts the stand-in at `program` with `mode`; the future gets its exit status.
    static std::future<int> launch(const fs::path& program, const std::string& mode) {
        auto exit = std::make_shared<std::promise<int>>();
        platform::PosixProcessLauncher().launch(program, {mode}, [exit](int status) { exit->set_value(status); });
        return exit->get_future();
    }

    // Whether some instance reported `event` within the patience.
    bool waitForEvent(const std::string& event) const {
        return test::pollUntil(
            [&] {
                for (const auto& [pid, list] : eventsIn(test::readFile(reportFile))) {
                    if (std::find(list.begin(), list.end(), event) != list.end()) return true;
                }
                return false;
            },
            test::kChildPatience);
    }

    // The first instance, started with one argument, relaunched and quit cleanly; the new
    // instance, in a session of its own and with no arguments, waited for it, then emptied
    // the cache, removed the copy and the request, and quit.
    void expectRelaunchWithReset(std::future<int>& firstExit) const {
        ASSERT_EQ(firstExit.wait_for(test::kChildPatience), std::future_status::ready);
        EXPECT_EQ(firstExit.get(), 0) << test::readFile(reportFile);

        const Events events = waitForRelaunchedInstance();
        ASSERT_EQ(events.size(), 2U) << test::readFile(reportFile);
        const pid_t first = instance(events, false);
        const pid_t second = instance(events, true);
        ASSERT_NE(first, 0) << test::readFile(reportFile);
        ASSERT_NE(second, 0) << test::readFile(reportFile);

        const std::string firstSession = "sid=" + std::to_string(::getsid(0));
        const std::string secondSession = "sid=" + std::to_string(second);
        EXPECT_EQ(events.at(first), (std::vector<std::string>{
                                        "started relaunched=0 marker=(unset) arguments=1 " + firstSession,
                                        "prepared ready",
                                        "about to quit",
                                    }));
        EXPECT_EQ(events.at(second), (std::vector<std::string>{
                                         "started relaunched=1 marker=(unset) arguments=0 " + secondSession,
                                         "prepared ready",
                                         "about to quit",
                                     }));
        const auto secondExit = reapOrphan(second);
        if (secondExit) {
            EXPECT_EQ(*secondExit, 0);
        }

        EXPECT_FALSE(fs::exists(requestFile));
        ASSERT_TRUE(fs::is_directory(cacheFolder));
        EXPECT_TRUE(test::namesIn(cacheFolder).empty());
        EXPECT_FALSE(fs::exists(copyFolder));
    }

    // The instance that started as relaunched (or not).
    static pid_t instance(const Events& events, bool relaunched) {
        const std::string start = std::string("started relaunched=") + (relaunched ? "1" : "0");
        for (const auto& [pid, list] : events) {
            if (list.front().starts_with(start)) return pid;
        }
        return 0;
    }

    const std::string bundle = platform::Bundle::mainIdentifier().value_or("");
    TemporaryFolder home;
    ScopedEnvironment data{"XDG_DATA_HOME", (home / "data").string()};
    ScopedEnvironment caches{"XDG_CACHE_HOME", (home / "cache").string()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", (home / "runtime").string()};
    const fs::path reportFile = home / "report";
    ScopedEnvironment reportVariable{"CORVANE_TEST_APP_REPORT", reportFile.string()};
    const fs::path cacheFolder = home / "cache" / bundle / RecognitionCache::kModelCacheFolderName;
    const fs::path copyFolder = home / "data" / bundle / "RecognitionCacheCopy";
    const fs::path requestFile = home / "data" / bundle / "OCRRecovery" / "pending-reset.json";
};

TEST_F(RelaunchEndToEnd, TheNewInstanceOfTheSameExecutableResetsTheCacheOnceTheOldOneQuitCleanly) {
    const ScopedSubreaper subreaper;
    auto firstExit = launch(CORVANE_TEST_RELAUNCHING_APPLICATION, "--restart-with-cache-reset");
    expectRelaunchWithReset(firstExit);
}

// A package upgrade renames the new executable over the one that runs: the kernel then names
// the running file "<path> (deleted)", and the relaunch has to start what is installed now.
TEST_F(RelaunchEndToEnd, AfterAnUpgradeReplacedTheRunningExecutableTheRelaunchStartsTheNewOne) {
    const ScopedSubreaper subreaper;
    const fs::path installed = home / "bin" / "corvane";
    fs::create_directories(installed.parent_path());
    fs::copy_file(CORVANE_TEST_RELAUNCHING_APPLICATION, installed);
    auto firstExit = launch(installed, "--restart-with-cache-reset-once-replaced");
    ASSERT_TRUE(waitForEvent("prepared ready")) << test::readFile(reportFile);

    const fs::path upgrade = home / "bin" / ".corvane.upgrade";
    fs::copy_file(CORVANE_TEST_RELAUNCHING_APPLICATION, upgrade);
    fs::rename(upgrade, installed);
    expectRelaunchWithReset(firstExit);
}

}  // namespace
}  // namespace corvane
