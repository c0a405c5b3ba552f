#include "Corvane/shell/instance/HandOverReport.h"
#include "Corvane/shell/instance/SingleInstanceChannel.h"
#include "platform/foundation/FileLock.h"
#include "platform/foundation/LocalSocket.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/x11/ChildProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <array>
#include <csignal>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif

namespace corvane::shell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Outcome = HandOver::Outcome;
using test::ChildProcess;
using test::fileMode;
using test::TemporaryFolder;

// A running instance in a process of its own (see channel/ChannelInstance.cpp).
class RunningInstance {
public:
    // `descriptors`: the most it may open, or "full" to use up all it may open for a while.
    explicit RunningInstance(const fs::path& folder, char answer = 'k', const QString& descriptors = {}) {
        QStringList arguments{QString::fromStdString(folder.string()), QString(QChar(answer))};
        if (!descriptors.isEmpty()) arguments << descriptors;
        process_ = std::make_unique<ChildProcess>(CORVANE_TEST_CHANNEL_INSTANCE, arguments,
                                                  QProcessEnvironment::systemEnvironment());
        if (!process_->waitForLine("ready")) throw std::runtime_error("the instance did not start: " + process_->outputSoFar());
    }
    ~RunningInstance() { resume(); }

    void stop() { ::kill(static_cast<pid_t>(process_->pid()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(process_->pid()), SIGCONT); }
    std::optional<std::string> nextLine() { return process_->nextLine(30s); }
    bool isRunning() const { return process_->isRunning(); }

    // The most memory the process ever held, in kB.
    long peakMemory() const {
        std::ifstream status("/proc/" + std::to_string(process_->pid()) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
        }
        return -1;
    }

private:
    std::unique_ptr<ChildProcess> process_;
};

class Channel : public ::testing::Test {
protected:
    Channel() { fs::permissions(folder_.path(), fs::perms::owner_all, fs::perm_options::replace); }

    HandOver launch(const LaunchRequest& request, std::chrono::milliseconds bound = 10s) {
        SingleInstanceChannel launcher(folder_.path());
        return launcher.claimOrHandOver(request, bound);
    }
    bool isLockFree() const { return platform::FileLock::tryAcquire(folder_ / "channel.lock", 0600).has_value(); }

    TemporaryFolder folder_;
    const LaunchRequest picture_{fs::path("/home/someone/picture.png")};
};

TEST_F(Channel, TheFirstLaunchClaimsAndLaterOnesGetTheRunningInstancesAnswer) {
    RunningInstance instance(folder_.path());
    const HandOver handed = launch(picture_);
    EXPECT_EQ(handed.outcome, Outcome::answered) << handed.reason;
    EXPECT_EQ(handed.answer, LaunchAnswer::taken);
    EXPECT_EQ(instance.nextLine(), "request /home/someone/picture.png");
    EXPECT_EQ(launch({}).outcome, Outcome::answered);
    EXPECT_EQ(instance.nextLine(), "request");
    EXPECT_EQ(fileMode(folder_ / "channel.socket"), 0600U);
}

TEST_F(Channel, EachAnswerOfTheRunningInstanceReachesTheLaunch) {
    for (const auto answer : {LaunchAnswer::busy, LaunchAnswer::missing, LaunchAnswer::failed}) {
        RunningInstance instance(folder_.path(), static_cast<char>(answer));
        const HandOver handed = launch(picture_);
        EXPECT_EQ(handed.outcome, Outcome::answered) << handed.reason;
        EXPECT_EQ(handed.answer, answer);
    }
}

// The running instance works in a folder of its own, where a relative name may be another
// file: a launch never sends one, and the instance turns one away unanswered.
TEST_F(Channel, ARelativePathIsNeitherSentNorTaken) {
    RunningInstance instance(folder_.path());
    const HandOver handed = launch(LaunchRequest{fs::path("doc.pdf")});
    EXPECT_EQ(handed.outcome, Outcome::unsendable);
    EXPECT_THAT(reportHandOver(handed, LaunchRequest{fs::path("doc.pdf")}).message, HasSubstr("not absolute"));

    int error = 0;
    const auto sender = platform::connectLocal(folder_ / "channel.socket", error);
    ASSERT_TRUE(sender.isOpen()) << error;
    ASSERT_TRUE(platform::sendAll(sender.get(), std::string("doc.pdf") + '\0', std::chrono::steady_clock::now() + 10s));
    EXPECT_EQ(platform::receiveByte(sender.get(), std::chrono::steady_clock::now() + 10s), std::nullopt);

    EXPECT_EQ(launch(picture_).outcome, Outcome::answered);
    EXPECT_EQ(instance.nextLine(), "request /home/someone/picture.png") << "nothing was asked before";
}

struct ArgumentsCase {
    const char* name;
    std::vector<const char*> arguments;
    const char* workingFolder;
    std::optional<LaunchRequest> request;
};

void PrintTo(const ArgumentsCase& row, std::ostream* out) { *out << row.name; }

class LaunchArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(LaunchArguments, AskForTheFirstFileMadeAbsoluteOrForNothingWhenItCannotBe) {
    EXPECT_EQ(LaunchRequest::fromArguments(GetParam().arguments, GetParam().workingFolder), GetParam().request);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchArguments,
    ::testing::Values(
        ArgumentsCase{"NoFile", {"corvane", "--disable-ocr-warm-up"}, "/home/a", LaunchRequest{}},
        ArgumentsCase{"Relative", {"corvane", "-x", "../b/doc.pdf", "c.png"}, "/home/a", LaunchRequest{fs::path("/home/b/doc.pdf")}},
        ArgumentsCase{"AbsoluteWithoutFolder", {"corvane", "/tmp/doc.pdf"}, "", LaunchRequest{fs::path("/tmp/doc.pdf")}},
        ArgumentsCase{"RelativeWithoutFolder", {"corvane", "doc.pdf"}, "", std::nullopt},
        ArgumentsCase{"RelativeInARelativeFolder", {"corvane", "doc.pdf"}, "g", std::nullopt}),
    test::CaseName());

// A stopped instance still holds the channel: the launch must neither take its place nor
// remove its socket, and tells its user that nothing was handed over.
TEST_F(Channel, AStoppedInstanceKeepsTheChannelAndALaunchEndsUnanswered) {
    RunningInstance instance(folder_.path());
    instance.stop();
    const HandOver handed = launch(picture_, 1s);
    EXPECT_EQ(handed.outcome, Outcome::unanswered);
    EXPECT_THAT(handed.reason, HasSubstr("did not answer"));
    EXPECT_FALSE(isLockFree()) << "the launch did not take the channel";
    EXPECT_TRUE(fs::exists(folder_ / "channel.socket"));

    instance.resume();
    // The launch that gave up is not carried out behind its user's back; the next one is.
    const auto later = LaunchRequest{fs::path("/home/someone/later.png")};
    EXPECT_EQ(launch(later).outcome, Outcome::answered);
    EXPECT_EQ(instance.nextLine(), "request /home/someone/later.png");
}

TEST_F(Channel, AnInstanceThatEndsLetsTheNextLaunchClaimAndASocketLeftByACrashIsReplaced) {
    {
        RunningInstance crashed(folder_.path());
    }  // killed: its socket file stays behind
    ASSERT_TRUE(fs::exists(folder_ / "channel.socket"));
    SingleInstanceChannel next(folder_.path());
    EXPECT_EQ(next.claimOrHandOver(picture_).outcome, Outcome::claimed);
    EXPECT_FALSE(isLockFree());
    EXPECT_EQ(launch(picture_, 1s).outcome, Outcome::unanswered) << "it claimed but does not listen yet";
}

// A relaunched instance starts while the one before it still holds the channel, and takes
// the launches once that one has let it go.
TEST_F(Channel, AnInstanceStartedByOneThatIsQuittingTakesTheChannelWhenItIsFree) {
    auto quitting = std::make_unique<SingleInstanceChannel>(folder_.path());
    ASSERT_EQ(quitting->claimOrHandOver({}).outcome, Outcome::claimed);
    SingleInstanceChannel relaunched(folder_.path());
    std::vector<LaunchRequest> served;
    relaunched.listenOnceFree([&served](const LaunchRequest& request) {
        served.push_back(request);
        return LaunchAnswer::taken;
    });
    test::processEventsUntil([] { return false; }, 600ms);
    EXPECT_FALSE(relaunched.isListening()) << "the channel is still the quitting instance's";

    quitting.reset();
    ASSERT_TRUE(test::processEventsUntil([&] { return relaunched.isListening(); }, 30s));
    std::optional<HandOver> handed;
    std::thread launcher([&] { handed = launch(picture_); });
    test::processEventsUntil([&] { return !served.empty(); }, 30s);
    launcher.join();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->outcome, Outcome::answered) << handed->reason;
    EXPECT_EQ(served, std::vector<LaunchRequest>{picture_});
    relaunched.stopListening();
}

// An instance on its way out takes no more requests and lets go of the channel when it
// ends: a launch meanwhile waits for that and becomes the instance after it.
TEST_F(Channel, ALaunchDuringAQuitBecomesTheInstanceOnceTheQuittingOneLetsGo) {
    auto quitting = std::make_unique<SingleInstanceChannel>(folder_.path());
    ASSERT_EQ(quitting->claimOrHandOver({}).outcome, Outcome::claimed);
    std::optional<HandOver> handed;
    std::thread launcher([&] { handed = launch(picture_); });
    std::this_thread::sleep_for(500ms);
    quitting.reset();
    launcher.join();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->outcome, Outcome::claimed) << handed->reason;
}

// A launch that would become the instance checks its own request first: one it would not
// read leaves the channel to the next launch.
TEST_F(Channel, ALaunchThatRefusesItsOwnRequestTakesNoChannel) {
    SingleInstanceChannel refusing(folder_.path());
    const auto handed = refusing.claimOrHandOver(picture_, 10s, [](const LaunchRequest&) { return LaunchAnswer::missing; });
    EXPECT_EQ(handed.outcome, Outcome::refused);
    EXPECT_EQ(handed.answer, LaunchAnswer::missing);
    EXPECT_TRUE(isLockFree());
    EXPECT_FALSE(fs::exists(folder_ / "channel.socket"));
    SingleInstanceChannel reading(folder_.path());
    EXPECT_EQ(reading.claimOrHandOver(picture_, 10s, [](const LaunchRequest&) { return LaunchAnswer::taken; }).outcome,
              Outcome::claimed);
}

// Whatever sits at the socket's place stays; the instance runs without taking launches and
// later launches end instead of becoming instances of their own.
TEST_F(Channel, SomethingElseAtTheSocketPathLeavesOneInstanceWithoutChannel) {
    fs::create_directory(folder_ / "channel.socket");
    SingleInstanceChannel first(folder_.path());
    const HandOver claimed = first.claimOrHandOver({});
    EXPECT_EQ(claimed.outcome, Outcome::withoutChannel);
    EXPECT_THAT(claimed.reason, HasSubstr("channel.socket"));
    EXPECT_FALSE(first.listen([](const LaunchRequest&) { return LaunchAnswer::taken; }));

    const HandOver second = launch(picture_, 2s);
    EXPECT_EQ(second.outcome, Outcome::unanswered);
    EXPECT_TRUE(fs::is_directory(folder_ / "channel.socket"));
}

// Idle connections by the hundred, at a descriptor limit they would exceed: the instance
// serves a handful at a time, drops each that brings no request in time, and keeps taking
// launches.
TEST_F(Channel, IdleConnectionsBeyondTheDescriptorLimitNeitherEndTheChannelNorKeepLaunchesOut) {
    RunningInstance instance(folder_.path(), 'k', "64");
    std::vector<platform::UniqueDescriptor> idle;
    for (int attempt = 0; attempt < 200; ++attempt) {
        int error = 0;
        auto connection = platform::connectLocal(folder_ / "channel.socket", error);
        if (connection.isOpen()) idle.push_back(std::move(connection));
    }
    ASSERT_FALSE(idle.empty());

    const HandOver handed = launch(picture_, 60s);
    EXPECT_EQ(handed.outcome, Outcome::answered) << handed.reason;
    EXPECT_EQ(instance.nextLine(), "request /home/someone/picture.png");
    EXPECT_TRUE(fs::exists(folder_ / "channel.socket"));
    for (const auto& connection : idle) {
        pollfd closed{connection.get(), POLLIN, 0};
        ASSERT_EQ(::poll(&closed, 1, 60'000), 1) << "an idle connection is dropped";
        char byte = 0;
        EXPECT_LE(::recv(connection.get(), &byte, 1, 0), 0) << "dropped without an answer";
    }
}

// A launch that comes while the instance has no descriptor left waits, and is served once
// descriptors are free again: the failed accept does not end the channel.
TEST_F(Channel, ALaunchAtTheDescriptorLimitIsServedOnceDescriptorsAreFree) {
#ifdef CORVANE_SANITIZED
    // The sanitizers' runtime checks memory through a pipe, which it cannot open while no
    // descriptor is left, and then reports the instance's own objects as invalid.
    GTEST_SKIP() << "no descriptor left is no state the sanitizers can run in";
#endif
    RunningInstance instance(folder_.path(), 'k', "full");
    const HandOver handed = launch(picture_, 60s);
    EXPECT_EQ(handed.outcome, Outcome::answered) << handed.reason;
    EXPECT_EQ(instance.nextLine(), "request /home/someone/picture.png");
    EXPECT_TRUE(fs::exists(folder_ / "channel.socket"));
}

// A request is one path: connections that keep sending are cut off near a path's length,
// so that they cost the instance nothing to speak of.
TEST_F(Channel, EndlessRequestsAreCutAtAPathsLengthAndCostNoMemory) {
    RunningInstance instance(folder_.path());
    const long before = instance.peakMemory();
    const std::string megabyte(1024 * 1024, 'a');
    std::vector<platform::UniqueDescriptor> senders;
    for (int count = 0; count < 40; ++count) {
        platform::UniqueDescriptor connection;
        test::pollUntil(
            [&] {
                int error = 0;
                connection = platform::connectLocal(folder_ / "channel.socket", error);
                return connection.isOpen() || error != EAGAIN;
            },
            30s, 50ms);
        ASSERT_TRUE(connection.isOpen());
        EXPECT_FALSE(platform::sendAll(connection.get(), megabyte, std::chrono::steady_clock::now() + 30s))
            << "the instance stopped reading and closed";
        senders.push_back(std::move(connection));
    }
    EXPECT_LT(instance.peakMemory() - before, 8 * 1024) << "kB more at the peak";
    EXPECT_EQ(launch(picture_).outcome, Outcome::answered);
}

// The launch checks who listens before it sends a path; another user's listener (here
// placed where only a test as root can place it) receives nothing.
TEST_F(Channel, ALaunchSendsNothingToAListenerOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's listener needs root";
    fs::permissions(folder_.path(), fs::perms::all, fs::perm_options::replace);
    const fs::path folder = folder_.path();
    std::optional<HandOver> handed;
    std::thread launcher([&] {
        test::pollUntil([&folder] { return fs::exists(folder / "channel.socket"); }, 30s, 50ms);
        SingleInstanceChannel channel(folder);
        handed = channel.claimOrHandOver(picture_, 5s);
    });
    const std::string received = test::runUnprivileged([&folder] {
        auto lock = platform::FileLock::tryAcquire(folder / "channel.lock", 0600);
        auto listener = platform::LocalListener::listenAt(folder / "channel.socket", 4);
        pollfd waiting{listener.descriptor(), POLLIN, 0};
        if (::poll(&waiting, 1, 30'000) != 1) return std::string("no connection");
        int error = 0;
        const auto connection = listener.accept(error);
        std::string bytes;
        pollfd reading{connection.get(), POLLIN, 0};
        std::array<char, 256> buffer{};
        while (::poll(&reading, 1, 3'000) == 1) {
            const long count = ::recv(connection.get(), buffer.data(), buffer.size(), 0);
            if (count <= 0) break;
            bytes.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return "received:" + bytes;
    });
    launcher.join();
    EXPECT_EQ(received, "received:");
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->outcome, Outcome::foreignListener);
}

struct RuntimeCase {
    const char* name;
    std::function<std::optional<std::string>(const fs::path& scratch)> prepare;  // the variable's value
};

void PrintTo(const RuntimeCase& row, std::ostream* out) { *out << row.name; }

class NoPrivateRuntimeFolder : public ::testing::TestWithParam<RuntimeCase> {};

// Never a shared folder in its place: a launch then runs without the channel and says so.
TEST_P(NoPrivateRuntimeFolder, MeansNoChannel) {
    TemporaryFolder scratch;
    const test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", GetParam().prepare(scratch.path()));
    std::string reason;
    EXPECT_EQ(SingleInstanceChannel::defaultFolder(reason), std::nullopt);
    EXPECT_THAT(reason, HasSubstr("XDG_RUNTIME_DIR"));
    const auto channel = SingleInstanceChannel::without(reason);
    const HandOver handed = channel->claimOrHandOver({});
    EXPECT_EQ(handed.outcome, Outcome::withoutChannel);
    EXPECT_EQ(reportHandOver(handed, {}).ends, false);
}

fs::path folderWithMode(const fs::path& scratch, fs::perms mode) {
    fs::create_directory(scratch / "runtime");
    fs::permissions(scratch / "runtime", mode, fs::perm_options::replace);
    return scratch / "runtime";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoPrivateRuntimeFolder,
    ::testing::Values(
        RuntimeCase{"Unset", [](const fs::path&) -> std::optional<std::string> { return std::nullopt; }},
        RuntimeCase{"Relative", [](const fs::path&) -> std::optional<std::string> { return "runtime"; }},
        RuntimeCase{"Missing", [](const fs::path& scratch) -> std::optional<std::string> { return scratch / "missing"; }},
        RuntimeCase{"AFile",
                    [](const fs::path& scratch) -> std::optional<std::string> {
                        test::writeFile(scratch / "file", "");
                        return scratch / "file";
                    }},
        RuntimeCase{"WritableByOthers",
                    [](const fs::path& scratch) -> std::optional<std::string> {
                        return folderWithMode(scratch, fs::perms::all | fs::perms::sticky_bit);
                    }},
        RuntimeCase{"AnotherUsers",
                    [](const fs::path& scratch) -> std::optional<std::string> {
                        const auto folder = folderWithMode(scratch, fs::perms::owner_all);
                        if (::chown(folder.c_str(), ::geteuid() == 0 ? 65534 : 0, 65534) != 0) return std::nullopt;
                        return folder;
                    }}),
    test::CaseName());

TEST(ChannelFolder, IsAPrivateFolderInThePrivateRuntimeFolder) {
    TemporaryFolder runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
    const test::ScopedEnvironment variable("XDG_RUNTIME_DIR", runtime.path().string());
    std::string reason;
    const auto folder = SingleInstanceChannel::defaultFolder(reason);
    ASSERT_TRUE(folder) << reason;
    EXPECT_EQ(folder->parent_path(), runtime.path());
    EXPECT_EQ(fileMode(*folder), 0700U);
}

struct ReportCase {
    const char* name;
    HandOver handOver;
    bool ends;
    int status;
    const char* says;
};

void PrintTo(const ReportCase& row, std::ostream* out) { *out << row.name; }

class LaunchReport : public ::testing::TestWithParam<ReportCase> {};

// A launch that handed nothing over to a live instance ends with a failure and says why.
TEST_P(LaunchReport, EndsWithTheStatusAndTheMessageOfItsOutcome) {
    const auto report = reportHandOver(GetParam().handOver, LaunchRequest{fs::path("/tmp/picture.png")});
    EXPECT_EQ(report.ends, GetParam().ends);
    EXPECT_EQ(report.status, GetParam().status);
    EXPECT_THAT(report.message, HasSubstr(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchReport,
    ::testing::Values(ReportCase{"Claimed", {Outcome::claimed, {}, {}}, false, 0, ""},
                      ReportCase{"Taken", {Outcome::answered, LaunchAnswer::taken, {}}, true, 0, ""},
                      ReportCase{"Busy", {Outcome::answered, LaunchAnswer::busy, {}}, true, 1, "busy"},
                      ReportCase{"Missing", {Outcome::answered, LaunchAnswer::missing, {}}, true, 1,
                                 "/tmp/picture.png was not opened: it does not exist"},
                      ReportCase{"Failed", {Outcome::answered, LaunchAnswer::failed, {}}, true, 1,
                                 "/tmp/picture.png was not opened: it is not a PNG, JPEG or PDF file Corvane can read"},
                      ReportCase{"RefusedBeforeBecomingTheInstance", {Outcome::refused, LaunchAnswer::missing, {}}, true, 1,
                                 "/tmp/picture.png was not opened: it does not exist"},
                      ReportCase{"Unanswered", {Outcome::unanswered, {}, "it did not answer"}, true, 1, "did not answer"},
                      ReportCase{"Foreign", {Outcome::foreignListener, {}, "/run/x"}, true, 1, "another user"},
                      ReportCase{"WithoutChannel", {Outcome::withoutChannel, {}, "no folder"}, false, 0, "no folder"}),
    test::CaseName());

}  // namespace
}  // namespace corvane::shell
