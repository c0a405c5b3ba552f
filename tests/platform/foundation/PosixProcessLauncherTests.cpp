/*
 * Launches real child processes and checks what the caller gets to see: exit statuses, lines of
 * output, or a POSIX error when the launch fails. Handlers run on another thread, so two recorders
 * gather the reports under a mutex and let a test wait until enough have come. Children describe
 * themselves through files, /proc and their exit codes. Where the order of events matters, a child
 * loops until the test creates a release file.
 */
#include "platform/foundation/PosixProcessLauncher.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using corvane::test::pollUntil;
using corvane::test::readFile;
using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::thrownCode;
using corvane::test::writeFile;

// Far above what any of these children needs: it only keeps a broken launcher from hanging.
constexpr auto patience = 60s;

// Collects what the exit handlers of one test reported, keyed by a name the test chose.
class ExitRecorder {
public:
    // The handler shares ownership of the state and does not point at the recorder, so a report
    // that comes after the recorder is gone still has somewhere to go. Statuses are appended, not
    // overwritten, so a second report for the same child stays visible.
    ProcessLauncher::ExitHandler handler(std::string name) {
        return [state = state_, name = std::move(name)](int status) {
            std::lock_guard lock(state->mutex);
            state->statuses[name].push_back(status);
            state->threads[name] = std::this_thread::get_id();
            state->changed.notify_all();
        };
    }

    // The statuses reported for `name` once `count` have come, or whatever came within `limit`.
    std::vector<int> waitFor(const std::string& name, std::size_t count = 1,
                             std::chrono::milliseconds limit = patience) const {
        std::unique_lock lock(state_->mutex);
        // The condition is tested under the lock before sleeping, so a report that came before
        // this call is not missed. operator[] creates an empty list for a name without reports, so
        // such a name waits out the limit and gives an empty vector.
        state_->changed.wait_for(lock, limit, [&] { return state_->statuses[name].size() >= count; });
        return state_->statuses[name];
    }

    // Call this after waitFor has returned a status for the name. Before that, operator[] makes a
    // default id, which belongs to no running thread and would let a not-equal check pass.
    std::thread::id threadOf(const std::string& name) const {
        std::lock_guard lock(state_->mutex);
        return state_->threads[name];
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::map<std::string, std::vector<int>> statuses;
        std::map<std::string, std::thread::id> threads;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

const std::filesystem::path shell = "/bin/sh";

// With sh -c, the first argument after the script becomes $0 and the next $1. The scripts below
// therefore read a file path from "$0", which spares them quoting it into the script text.
std::vector<std::string> script(const std::string& text, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"-c", text};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

struct ExitCase {
    std::string name;
    std::filesystem::path executable;
    std::vector<std::string> arguments;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of its raw
// bytes.
void PrintTo(const ExitCase& exit, std::ostream* out) { *out << exit.name; }

class ExitStatusOf : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatusOf, IsReportedOnceOnAThreadOfTheLaunchers) {
    PosixProcessLauncher launcher;
    ExitRecorder exits;
    launcher.launch(GetParam().executable, GetParam().arguments, exits.handler("child"));
    EXPECT_EQ(exits.waitFor("child"), std::vector<int>{GetParam().expected});
    EXPECT_NE(exits.threadOf("child"), std::this_thread::get_id());
    // Asks for a second report that must not come, so a passing run spends the full 100 ms here
    // and gets the one status back.
    EXPECT_EQ(exits.waitFor("child", 2, 100ms).size(), 1U) << "reported more than once";
}

// Death by a signal is reported as 128 plus the signal number, the way shells do it: 143 for
// SIGTERM (15) and 137 for SIGKILL (9). Ordinary exit codes come through unchanged, even one as
// high as 254.
INSTANTIATE_TEST_SUITE_P(
    Children, ExitStatusOf,
    ::testing::Values(ExitCase{"Success", "/bin/true", {}, 0}, ExitCase{"Failure", "/bin/false", {}, 1},
                      ExitCase{"ExitCode", shell, script("exit 3"), 3},
                      ExitCase{"HighExitCode", shell, script("exit 254"), 254},
                      ExitCase{"KilledByTerm", shell, script("kill -TERM $$"), 128 + SIGTERM},
                      ExitCase{"KilledByKill", shell, script("kill -KILL $$"), 128 + SIGKILL}),
    [](const auto& row) { return row.param.name; });

TEST(PosixProcessLauncher, LaunchReturnsWhileTheChildRunsAndTheExitOutlivesTheLauncher) {
    TemporaryFolder folder;
    const auto release = folder / "release";
    ExitRecorder exits;
    {
        // Destroyed at the end of this block while the child still loops. A destructor that waited
        // for the child would hang, because the release file is created further down.
        PosixProcessLauncher launcher;
        launcher.launch(shell, script("while [ ! -e \"$0\" ]; do sleep 0.01; done; exit 7", {release.string()}),
                        exits.handler("waiting"));
    }
    EXPECT_TRUE(exits.waitFor("waiting", 1, 200ms).empty()) << "the child cannot have ended yet";
    writeFile(release, "");
    EXPECT_EQ(exits.waitFor("waiting"), std::vector<int>{7});
}

TEST(PosixProcessLauncher, ArgumentsArriveVerbatimWithTheProgramPathFirst) {
    TemporaryFolder folder;
    const auto output = folder / "cmdline";
    const auto injected = folder / "injected";
    // $$ is the shell's own process id, so cat prints the arguments the launched program received,
    // not those of cat itself.
    const std::string listing = "cat /proc/$$/cmdline > \"$0\"";
    // Text that a shell would split, expand or run, along with an empty string, which must still
    // arrive as an argument of its own. The two touch entries would create the injected file if
    // anything executed them.
    const std::vector<std::string> awkward{"two words",
                                           "\"double\" and 'single' quotes",
                                           "a;b && c | d > e",
                                           "$(touch " + injected.string() + ")",
                                           "`touch " + injected.string() + "`",
                                           "$HOME ${PATH} *",
                                           "",
                                           "line\nbreak\ttab",
                                           "back\\slash",
                                           "-n",
                                           "ünïcødé ✓"};
    std::vector<std::string> arguments = script(listing, {output.string()});
    arguments.insert(arguments.end(), awkward.begin(), awkward.end());

    PosixProcessLauncher launcher;
    ExitRecorder exits;
    launcher.launch(shell, arguments, exits.handler("lister"));
    ASSERT_EQ(exits.waitFor("lister"), std::vector<int>{0});

    // The kernel lists the arguments with a NUL byte after each. It is appended here as a
    // character, since the string literal "\0" would count as empty and add nothing.
    std::string expected = shell.string() + '\0';
    for (const auto& argument : arguments) expected += argument + '\0';
    EXPECT_EQ(readFile(output), expected);
    EXPECT_FALSE(std::filesystem::exists(injected)) << "an argument went through a shell";
}

TEST(PosixProcessLauncher, ChildSeesTheParentsEnvironment) {
    TemporaryFolder folder;
    const auto output = folder / "environment";
    ScopedEnvironment probe("CORVANE_LAUNCH_PROBE", "a value; with spaces");
    PosixProcessLauncher launcher;
    ExitRecorder exits;
    launcher.launch(shell, script("printf %s \"$CORVANE_LAUNCH_PROBE\" > \"$0\"", {output.string()}),
                    exits.handler("printer"));
    ASSERT_EQ(exits.waitFor("printer"), std::vector<int>{0});
    EXPECT_EQ(readFile(output), "a value; with spaces");
}

TEST(PosixProcessLauncher, ChildInheritsNoDescriptorBeyondTheStandardThree) {
    TemporaryFolder folder;
    const auto output = folder / "descriptors";
    writeFile(folder / "held", "");
    const int held = ::open((folder / "held").c_str(), O_RDONLY);  // deliberately without O_CLOEXEC
    // A lower number would be one of the standard streams, which the child is meant to have.
    ASSERT_GE(held, 3);

    PosixProcessLauncher launcher;
    ExitRecorder exits;
    launcher.launch(shell, script("ls /proc/$$/fd > \"$0\"", {output.string()}), exits.handler("lister"));
    const auto statuses = exits.waitFor("lister");
    ::close(held);
    ASSERT_EQ(statuses, std::vector<int>{0});

    // With a newline on both sides of a number the search matches whole entries, so looking for 3
    // does not hit 13 or 30. The leading newline does this for the first entry.
    const std::string listed = "\n" + readFile(output);
    EXPECT_NE(listed.find("\n0\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("\n" + std::to_string(held) + "\n"), std::string::npos) << listed;
}

// A thread that blocks SIGTERM, or a process that ignores it, must not hand that on: the
// child would then survive the signal meant to stop it.
TEST(PosixProcessLauncher, ChildStartsWithDefaultSignalHandling) {
    PosixProcessLauncher launcher;
    ExitRecorder exits;
    // pthread_sigmask changes the calling thread alone, so a thread of its own keeps the test's
    // mask as it was. If the child inherited the blocked signal, it would get as far as exit 0 and
    // report 0 instead of 143.
    std::thread blocking([&] {
        sigset_t terminate;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
        launcher.launch(shell, script("kill -TERM $$; exit 0"), exits.handler("from a blocking thread"));
    });
    blocking.join();
    EXPECT_EQ(exits.waitFor("from a blocking thread"), std::vector<int>{128 + SIGTERM});

    // Unlike a handler, an ignored signal stays ignored across exec, so the launcher has to reset
    // it for the child. The setting holds for the whole process, which is why the previous one is
    // put back right after the launch.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGTERM, &ignore, &previous), 0);
    launcher.launch(shell, script("kill -TERM $$; exit 0"), exits.handler("from an ignoring process"));
    sigaction(SIGTERM, &previous, nullptr);
    EXPECT_EQ(exits.waitFor("from an ignoring process"), std::vector<int>{128 + SIGTERM});
}

TEST(PosixProcessLauncher, ChildIsReapedWithoutAHandler) {
    TemporaryFolder folder;
    const auto output = folder / "pid";
    PosixProcessLauncher launcher;
    // The pid is written to a side file and then renamed, so the file polled for below appears
    // complete and is not read half written. The empty handler means that nobody asks for the
    // exit, yet the child must still be reaped.
    launcher.launch(shell, script("echo $$ > \"$0.part\" && mv \"$0.part\" \"$0\"", {output.string()}), {});

    pollUntil([&] { return std::filesystem::exists(output); }, patience);
    const std::string pid = readFile(output);
    ASSERT_FALSE(pid.empty());
    // An exited child that nobody waited for stays in /proc as a zombie.
    const std::filesystem::path entry = "/proc/" + pid.substr(0, pid.find('\n'));
    EXPECT_TRUE(pollUntil([&] { return !std::filesystem::exists(entry); }, patience)) << "the child was left a zombie";
}

TEST(PosixProcessLauncher, ConcurrentLaunchesEachGetTheirOwnStatus) {
    PosixProcessLauncher launcher;
    ExitRecorder exits;
    constexpr int threads = 4;
    constexpr int perThread = 10;
    std::vector<std::thread> launchers;
    for (int thread = 0; thread < threads; ++thread) {
        launchers.emplace_back([&, thread] {
            for (int index = 0; index < perThread; ++index) {
                // Gives the children the distinct codes 0 to 39. The code is also the name in the
                // recorder, so a status handed to the wrong handler shows up.
                const int code = thread * perThread + index;
                // Staggered ends, so the children finish in another order than they started.
                const std::string pause = "sleep 0.0" + std::to_string((perThread - index) % 10);
                // Index 0 gives 10 % 10 = 0 and sleeps 0.00 s; index 1 sleeps 0.09 s and index 9
                // only 0.01 s, so after the first, later children of a thread have shorter pauses.
                launcher.launch(shell, script(pause + "; exit " + std::to_string(code)),
                                exits.handler(std::to_string(code)));
            }
        });
    }
    // Once joined, every launch has been made and no thread uses the locals any more, though
    // children may still be running; waitFor allows for those.
    for (auto& thread : launchers) thread.join();
    for (int code = 0; code < threads * perThread; ++code) {
        EXPECT_EQ(exits.waitFor(std::to_string(code)), std::vector<int>{code}) << "child " << code;
    }
}

// What one child's output and exit reported, in the order the handlers ran: "line TEXT"
// per line, then "exit STATUS".
class OutputRecorder {
public:
    // The line is copied out of its view into a string, because the event is kept after the
    // handler returns. Lines and exit go into one list, which is what makes their relative order
    // checkable.
    ProcessLauncher::LineHandler lines() {
        return [state = state_](std::string_view line) { state->add("line " + std::string(line)); };
    }
    ProcessLauncher::ExitHandler exit() {
        return [state = state_](int status) { state->add("exit " + std::to_string(status)); };
    }

    // The events once there are `count`, or whatever came within `limit`.
    std::vector<std::string> waitFor(std::size_t count, std::chrono::milliseconds limit = patience) const {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, limit, [&] { return state_->events.size() >= count; });
        return state_->events;
    }

private:
    struct State {
        // Takes the lock itself, so a caller must not already hold the mutex.
        void add(std::string event) {
            std::lock_guard lock(mutex);
            events.push_back(std::move(event));
            changed.notify_all();
        }
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> events;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST(PosixProcessLauncher, OutputComesLineByLineBeforeTheExit) {
    PosixProcessLauncher launcher;
    OutputRecorder recorder;
    // Longer than a pipe's buffer and than one read, with an empty line and an unfinished last one.
    const std::string longLine(70000, 'x');
    launcher.launchReadingOutput(shell, script("printf 'one\\n\\ntwo\\n%s\\nlast' \"$0\"; exit 3", {longLine}),
                                 recorder.lines(), recorder.exit());
    // Five lines and the exit make six events. The empty line must arrive as "line " and the last
    // one must arrive although no newline ends it.
    EXPECT_EQ(recorder.waitFor(6), (std::vector<std::string>{"line one", "line ", "line two", "line " + longLine,
                                                             "line last", "exit 3"}));
}

// A caller can act on a line while the child goes on running.
TEST(PosixProcessLauncher, ALineArrivesWhileTheChildStillRuns) {
    TemporaryFolder folder;
    const auto release = folder / "release";
    PosixProcessLauncher launcher;
    OutputRecorder recorder;
    launcher.launchReadingOutput(
        shell, script("echo ready; while [ ! -e \"$0\" ]; do sleep 0.01; done; echo done", {release.string()}),
        recorder.lines(), recorder.exit());
    // The child cannot end before the release file exists, so output held back until the exit
    // would leave this list empty.
    EXPECT_EQ(recorder.waitFor(1), std::vector<std::string>{"line ready"});
    EXPECT_EQ(recorder.waitFor(2, 200ms).size(), 1U) << "the child cannot have ended yet";
    writeFile(release, "");
    EXPECT_EQ(recorder.waitFor(3), (std::vector<std::string>{"line ready", "line done", "exit 0"}));
}

// A process the child leaves running keeps the output open; the child's end is still
// reported when it comes, and the child is reaped.
TEST(PosixProcessLauncher, AProcessLeftHoldingTheOutputDoesNotHoldTheExitBack) {
    PosixProcessLauncher launcher;
    OutputRecorder recorder;
    // $! is the background sleep, which inherits the output and keeps its end from being reached,
    // while $$ is the child itself. A launcher that waited for the end of the output would hold
    // the exit back for 60 seconds.
    launcher.launchReadingOutput(shell, script("sleep 60 & echo $!; echo $$; exit 5"), recorder.lines(),
                                 recorder.exit());
    const auto events = recorder.waitFor(3);
    ASSERT_EQ(events.size(), 3U);
    // Cuts off the five characters of "line " and leaves the process id.
    const std::string left = events[0].substr(5);
    const std::string child = events[1].substr(5);
    EXPECT_EQ(events[2], "exit 5");
    EXPECT_TRUE(std::filesystem::exists("/proc/" + left)) << "the process left behind is still running";
    // Checked without polling: the child has to be reaped by the time its exit is reported.
    EXPECT_FALSE(std::filesystem::exists("/proc/" + child)) << "the child was left a zombie";
    ::kill(std::stoi(left), SIGKILL);
}

struct FailedLaunch {
    std::string name;
    std::filesystem::path executable;  // relative to the test's folder when it starts with "@/"
    int expectedError;
};

void PrintTo(const FailedLaunch& launch, std::ostream* out) { *out << launch.name; }

class FailedLaunchOf : public ::testing::TestWithParam<FailedLaunch> {};

TEST_P(FailedLaunchOf, ThrowsThePosixErrorAndNeverReportsAnExit) {
    TemporaryFolder folder;
    writeFile(folder / "not-executable", "#!/bin/sh\nexit 0\n");
    std::filesystem::path executable = GetParam().executable;
    // For "@/" alone the remainder is empty, and joining an empty path names the folder itself.
    if (executable.string().starts_with("@/")) executable = folder / executable.string().substr(2);

    PosixProcessLauncher launcher;
    ExitRecorder exits;
    // The error must come out of the call itself, so the caller learns of it at once; the exit
    // handler stays silent, because no program ever ran.
    EXPECT_EQ(thrownCode(NSPOSIXErrorDomain, [&] { launcher.launch(executable, {}, exits.handler("failed")); }),
              GetParam().expectedError);
    EXPECT_TRUE(exits.waitFor("failed", 1, 200ms).empty());
    EXPECT_EQ(thrownCode(NSPOSIXErrorDomain,
                         [&] { launcher.launchReadingOutput(executable, {}, {}, exits.handler("failed reading")); }),
              GetParam().expectedError);
    EXPECT_TRUE(exits.waitFor("failed reading", 1, 200ms).empty());
}

// A path that is not absolute gives EINVAL and is not looked up in PATH, where "true" would
// normally be found. A folder and a file without execute permission both exist but cannot be run,
// hence EACCES.
INSTANTIATE_TEST_SUITE_P(Paths, FailedLaunchOf,
                         ::testing::Values(FailedLaunch{"Missing", "/nonexistent/corvane-no-such-program", ENOENT},
                                           FailedLaunch{"RelativeName", "true", EINVAL},
                                           FailedLaunch{"RelativePath", "bin/true", EINVAL},
                                           FailedLaunch{"Folder", "@/", EACCES},
                                           FailedLaunch{"NotExecutable", "@/not-executable", EACCES}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace platform
