/*
 * Runs LaunchPreparer::run on a manual clock and checks its one result, what became of the request
 * file and what was logged. The fixture fills a LaunchEnvironment with a store on a temporary
 * folder, a scripted answer about other instances and a recorded reset. A test writes a request,
 * sets the script, then calls start() and finish(), or runToEnd() for both. The preparation takes
 * the lock, asks about other instances with pauses of 0.1 s, reads the request again and then
 * resets, cancels or aborts. A test that runs it repeatedly must clear result before each start.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/LaunchPreparer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunningInstances.h"
#include "tests/TextRecognitionSupport/cache/NamedRecognizer.h"
#include "tests/TextRecognitionSupport/cache/PendingResetFixture.h"
#include "tests/platform/foundation/HoldingChild.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <unistd.h>

namespace corvane::ApplicationRestart {
namespace {

namespace fs = std::filesystem;
using test::HoldingChild;
using test::namesIn;
using test::writeFile;
using Kind = LaunchPreparation::Kind;

const std::string kCacheResetDomain(CacheResetError::domainName);
const std::string kCompleted = "OCR cache reset completed before recognition startup";

// A launch of a new instance, on the manual clock: the other instances are a script (or the
// real registry), the reset is recorded (or the real one).
class LaunchPreparerTest : public test::PendingResetFixture {
protected:
    // What is not set here, such as processID, stays as live() gives it. makeStore hands out a
    // copy of the fixture's store, so the preparation and the test work on the same recovery
    // folder. The script numbers its checks from 1 and answers true up to otherInstanceChecks:
    // with 30, check 31 is the first to find nobody. duringWait runs before the answer is given,
    // so a test can change the request in the middle of a check.
    LaunchPreparerTest() {
        environment.makeStore = [this] { return store; };
        environment.isAnotherInstanceRunning = [this](const std::string& identifier) {
            EXPECT_EQ(identifier, kBundle);
            ++checks;
            if (duringWait) duringWait(checks);
            return checks <= otherInstanceChecks;
        };
        environment.resetCache = [this] { ++resets; };
        environment.executor = executor.get();
    }

    // The uptime is read before run(), so that pauses() counts from this run even when an earlier
    // one has moved the clock. The callback refuses a second result, which is why a test that
    // loops resets result first.
    void start() {
        startUptime = clock.systemUptime();
        LaunchPreparer::run(environment, [this](const LaunchPreparation& preparation) {
            EXPECT_FALSE(result.has_value()) << "one result per run";
            result = preparation;
        });
    }

    // Runs the main executor, its pauses and the detached reset until the result is there:
    // when nothing is due, the clock moves to the end of the pause under way, if any (else
    // the reset runs elsewhere).
    LaunchPreparation finish() {
        // The clock is moved from inside the condition, each time the executor asks whether the
        // run is over. While a pause is pending the clock jumps past its deadline; without one
        // there is nothing to skip, and the loop waits for the result of the reset.
        const bool ended = executor->runUntil(
            [this] {
                if (result) return true;
                if (const auto deadline = executor->nextDeadline()) {
                    // Rounded up: a step that falls short of the deadline by a rounding error
                    // would never reach it.
                    executor->advance(std::chrono::ceil<platform::MainExecutor::Duration>(
                                          std::chrono::duration<double>(*deadline - clock.systemUptime())) +
                                      platform::MainExecutor::Duration(1));
                }
                return result.has_value();
            },
            std::chrono::seconds(30));
        // Recorded without a throw, so the caller still gets a value to check. The test has failed
        // by then, and the ready() returned below cannot make it pass.
        if (!ended) ADD_FAILURE() << "the preparation did not end";
        return result.value_or(LaunchPreparation::ready());
    }

    // The pauses taken so far, on the manual clock.
    long pauses() const { return std::lround((clock.systemUptime() - startUptime) / 0.1); }

    LaunchPreparation runToEnd() {
        start();
        return finish();
    }

    // A missing error reads as 0, the value LaunchCase::code has in a row that expects none, so
    // one comparison covers both cases.
    static std::int64_t codeOf(const LaunchPreparation& preparation) {
        return preparation.error ? preparation.error->code() : 0;
    }

    // Leaves out the other levels, so the notice about a completed reset does not count as a
    // failure. The redacted text is used, so the tests also see that domain and code stay readable
    // in it.
    std::vector<std::string> failureLines(const platform::LogCapture& log) const {
        std::vector<std::string> lines;
        for (const auto& entry : log.entries()) {
            if (entry.level == platform::LogLevel::error) lines.push_back(entry.redacted());
        }
        return lines;
    }

    LaunchEnvironment environment = LaunchEnvironment::live();
    int otherInstanceChecks = 0;  // checks that still find the old instance
    // A test that runs twice sets this back to 0, or the check numbers its duringWait looks for
    // would not come up again.
    int checks = 0;
    std::function<void(int check)> duringWait;
    // Atomic because the reset runs detached from the main executor while the test reads the
    // count.
    std::atomic<int> resets{0};
    double startUptime = 0;
    std::optional<LaunchPreparation> result;
};

// ---- The request as the new instance finds it ----------------------------------------

enum class Found { nothing, emptyFolder, request, text, folderInItsPlace };

// One row: what lies in the recovery folder at launch and what must come of it. age, parentPID and
// cancelled matter for Found::request, text for Found::text; a negative age puts the request ahead
// of the clock. A code of 0 means that no error is expected, and setAside is also the number of
// error lines the log must hold. The rows name their members, and C++ wants those names in the
// order declared here.
struct LaunchCase {
    const char* name;
    Found found;
    double age = 10;
    std::int32_t parentPID = 4242;  // 0 and below are invalid; -1000 stands for this process
    bool cancelled = false;
    std::string text = {};
    Kind expected = Kind::ready;
    std::int64_t code = 0;
    bool requestStays = false;
    bool resets = false;
    std::size_t setAside = 0;
};

// Differs from the -7 of the negativeProcess row, which has to reach the file unchanged.
constexpr std::int32_t kThisProcess = -1000;

class LaunchWithRequest : public LaunchPreparerTest, public ::testing::WithParamInterface<LaunchCase> {
protected:
    // folderInItsPlace makes a folder with the request file's name, so that something exists there
    // but cannot be read as a file.
    void arrange(const LaunchCase& row) {
        switch (row.found) {
            case Found::nothing: return;
            case Found::emptyFolder: fs::create_directories(recovery); return;
            case Found::request: {
                const auto pid = row.parentPID == kThisProcess ? static_cast<std::int32_t>(::getpid()) : row.parentPID;
                put(requestAged(row.age, pid, row.cancelled));
                return;
            }
            case Found::text: putText(row.text); return;
            case Found::folderInItsPlace: fs::create_directories(requestFile); return;
        }
    }
};

// The log capture begins after arrange(), so the lines counted come from the run alone.
// otherInstanceChecks is 0 in every row, so the first check already finds nobody and the request
// alone decides.
TEST_P(LaunchWithRequest, DecidesTheStartUp) {
    const auto& row = GetParam();
    arrange(row);
    const auto before = fs::exists(requestFile) ? test::readFile(requestFile) : "";
    // arrange() writes getpid() for the namesThisProcess row, so the environment must carry the
    // same number for the request to be recognised as its own.
    environment.processID = static_cast<std::int32_t>(::getpid());
    const platform::LogCapture log;

    const auto preparation = runToEnd();

    EXPECT_EQ(preparation.kind, row.expected) << preparation;
    EXPECT_EQ(codeOf(preparation), row.code) << preparation;
    if (row.code != 0) {
        ASSERT_TRUE(preparation.error) << preparation;
        EXPECT_EQ(preparation.error->domain(), kCacheResetDomain);
    }
    EXPECT_EQ(fs::exists(requestFile), row.requestStays);
    if (row.requestStays) {
        EXPECT_EQ(test::readFile(requestFile), before) << "left exactly as it was";
    }
    EXPECT_EQ(resets.load(), row.resets ? 1 : 0);
    EXPECT_EQ(setAside().size(), row.setAside);
    EXPECT_EQ(failureLines(log).size(), row.setAside) << "only a file set aside is worth an error line";
    if (row.found == Found::nothing) {
        EXPECT_FALSE(fs::exists(home / "data")) << "nothing is created";
    } else {
        EXPECT_TRUE(store.acquireLock().has_value()) << "the lock was released";
    }
}

// Several rows sit at a limit: age 119 resets and 120 is expired; 4 s ahead of the clock resets
// and 6 s ahead is expired. Expiry is decided before cancellation, so a stale cancelled request
// reports an error. A request naming this process stays in place without a reset, and a file that
// cannot be decoded is set aside without one. The handwritten createdAt counts from 2001-01-01:
// now is 1714555800 - 978307200 = 736248600, so 736248590 is 10 s old.
INSTANTIATE_TEST_SUITE_P(
    Requests, LaunchWithRequest,
    ::testing::Values(
        LaunchCase{.name = "noFolderOnACleanAccount", .found = Found::nothing},
        LaunchCase{.name = "folderWithoutRequest", .found = Found::emptyFolder},
        LaunchCase{.name = "fresh", .found = Found::request, .resets = true},
        LaunchCase{.name = "justYoungerThanTheLifetime", .found = Found::request, .age = 119, .resets = true},
        LaunchCase{.name = "stale", .found = Found::request, .age = 120, .expected = Kind::cacheResetFailed,
                   .code = CacheResetError::expiredRequest},
        LaunchCase{.name = "fourSecondsAhead", .found = Found::request, .age = -4, .resets = true},
        LaunchCase{.name = "sixSecondsAhead", .found = Found::request, .age = -6, .expected = Kind::cacheResetFailed,
                   .code = CacheResetError::expiredRequest},
        LaunchCase{.name = "cancelled", .found = Found::request, .cancelled = true, .expected = Kind::cancelled},
        LaunchCase{.name = "staleAndCancelled", .found = Found::request, .age = 600, .cancelled = true,
                   .expected = Kind::cacheResetFailed, .code = CacheResetError::expiredRequest},
        LaunchCase{.name = "farAheadAndCancelled", .found = Found::request, .age = -60, .cancelled = true,
                   .expected = Kind::cacheResetFailed, .code = CacheResetError::expiredRequest},
        LaunchCase{.name = "noProcess", .found = Found::request, .parentPID = 0, .expected = Kind::cacheResetFailed,
                   .code = CacheResetError::expiredRequest},
        LaunchCase{.name = "negativeProcess", .found = Found::request, .parentPID = -7,
                   .expected = Kind::cacheResetFailed, .code = CacheResetError::expiredRequest},
        LaunchCase{.name = "namesThisProcess", .found = Found::request, .parentPID = kThisProcess,
                   .requestStays = true},
        LaunchCase{.name = "lowerCaseIDWrittenByHand", .found = Found::text,
                   .text = "{\"id\":\"6f1c2b7e-3d4a-4e8b-9c0d-112233445566\",\"parentPID\":4242,"
                           "\"createdAt\":736248590,\"isCancelled\":false}",
                   .resets = true},
        LaunchCase{.name = "damaged", .found = Found::text, .text = "{\"id\":", .setAside = 1},
        LaunchCase{.name = "withoutCancelledFlag", .found = Found::text,
                   .text = "{\"id\":\"6F1C2B7E-3D4A-4E8B-9C0D-112233445566\",\"parentPID\":4242,"
                           "\"createdAt\":736248590}",
                   .setAside = 1},
        LaunchCase{.name = "unreadable", .found = Found::folderInItsPlace, .setAside = 1}),
    test::CaseName());

// ---- Waiting for the old instance --------------------------------------------------------

TEST_F(LaunchPreparerTest, WaitsForTheOldInstanceToQuitThenResetsOnce) {
    // Has to equal the folder name engine-5 below, or the files would not belong to the current
    // build.
    const test::ScopedRecognizerIdentity recognizer("engine-5");
    const auto cacheFolder = home / "cache" / kBundle / "com.apple.e5rt.e5bundlecache";
    const auto copyFolder = home / "data" / kBundle / "RecognitionCacheCopy";
    writeFile(cacheFolder / "engine-5" / "model" / "weights", "w");
    writeFile(copyFolder / "engine-5" / "model" / "weights", "w");
    // Counts the call and then runs the live reset, so the test sees both that it happened once
    // and that the folders on disk were cleared.
    environment.resetCache = [this] {
        ++resets;
        LaunchEnvironment::live().resetCache();
    };
    put(requestAged(1));
    otherInstanceChecks = 30;  // it quits after about 3 s
    const platform::LogCapture log;

    const auto preparation = runToEnd();

    EXPECT_EQ(preparation.kind, Kind::ready) << preparation;
    // Checks 1 to 30 find the old instance and check 31 does not. A pause follows each of the
    // first 30, which makes 3 s on the manual clock.
    EXPECT_EQ(checks, 31);
    EXPECT_EQ(pauses(), 30);
    EXPECT_EQ(resets.load(), 1);
    EXPECT_FALSE(fs::exists(requestFile));
    EXPECT_FALSE(fs::exists(copyFolder));
    EXPECT_TRUE(namesIn(cacheFolder).empty());
    // The completion notice is the whole log: the wait itself must not leave a line.
    ASSERT_EQ(log.entries().size(), 1U);
    EXPECT_EQ(log.entries()[0].level, platform::LogLevel::notice);
    EXPECT_EQ(log.entries()[0].redacted(), kCompleted);
    EXPECT_EQ(log.entries()[0].category, "ApplicationRestart");
}

// Tries to create a request from inside check 20, while the preparation has the lock; this must
// fail even within the same process. The error is caught in the hook, because one that escaped
// would reach the preparation as a failed listing of instances and end the wait early. The run
// then goes on to its abort, after which the lock must be free again.
TEST_F(LaunchPreparerTest, HoldsTheLockWhileItWaitsSoNoNewRequestSlipsIn) {
    put(requestAged(1));
    otherInstanceChecks = 1000;
    std::string duringTheWait;
    duringWait = [&](int check) {
        if (check != 20) return;
        try {
            store.createRequest(999);
            duringTheWait = "created";
        } catch (const platform::Error& error) {
            duringTheWait = std::to_string(error.code());
        }
    };
    const auto preparation = runToEnd();
    EXPECT_EQ(duringTheWait, std::to_string(CacheResetError::resetInProgress));
    EXPECT_EQ(preparation.kind, Kind::aborted);
    EXPECT_TRUE(store.acquireLock().has_value()) << "released at the end";
}

// The script outlasts the limit of 151 checks. The first check comes before the first pause and
// the last one after the last pause, so 150 pauses of 0.1 s give the old instance 15 s to quit.
// The request is then 16 s old, well inside its 120 s.
TEST_F(LaunchPreparerTest, GivesUpWhenTheOtherInstanceStillRunsAfterTheLastPause) {
    const auto request = requestAged(1);
    put(request);
    otherInstanceChecks = 1000;
    const platform::LogCapture log;

    const auto preparation = runToEnd();

    EXPECT_EQ(preparation.kind, Kind::aborted) << preparation;
    EXPECT_EQ(codeOf(preparation), CacheResetError::otherInstanceStillRunning);
    EXPECT_EQ(checks, 151);
    EXPECT_EQ(pauses(), 150);
    EXPECT_EQ(resets.load(), 0);
    EXPECT_EQ(stored(), request) << "the request is left for a later launch";
    // Written out in full, so that a change of the domain's name or of the number behind
    // otherInstanceStillRunning shows up here.
    EXPECT_EQ(failureLines(log),
              std::vector<std::string>{"OCR cache reset preparation failed: "
                                       "domain=TextRecognitionSupport.CacheResetError, code=5"});
}

// The near side of the limit: checks 1 to 150 find the old instance and check 151 does not. Giving
// up as soon as the pauses are used up, without that last check, would fail here.
TEST_F(LaunchPreparerTest, TheOtherInstanceEndingAtTheVeryLastCheckStillLetsTheResetRun) {
    put(requestAged(1));
    otherInstanceChecks = 150;
    EXPECT_EQ(runToEnd().kind, Kind::ready);
    EXPECT_EQ(checks, 151);
    EXPECT_EQ(resets.load(), 1);
}

// The request is cancelled from inside check 12, while the preparation holds the lock, so
// finishRequest must work without taking it. The preparation reads the request again after a check
// and sees the flag before check 13. It then removes the file and ends without an error, a reset
// or a log line.
TEST_F(LaunchPreparerTest, ARequestCancelledDuringTheWaitEndsItQuietly) {
    const auto request = requestAged(1);
    put(request);
    otherInstanceChecks = 1000;
    duringWait = [&](int check) {
        if (check == 12) store.finishRequest(request, true);  // the old instance did not quit
    };
    const platform::LogCapture log;

    const auto preparation = runToEnd();

    EXPECT_EQ(preparation.kind, Kind::cancelled) << preparation;
    EXPECT_EQ(preparation.error, nullptr);
    EXPECT_EQ(checks, 12);
    EXPECT_FALSE(fs::exists(requestFile));
    EXPECT_EQ(resets.load(), 0);
    EXPECT_TRUE(log.entries().empty());
}

// Check 6 is the first to find nobody, since 6 is above 5, and the request is cancelled within
// that same check. So the request has to be read once more between the last check and the reset;
// going straight on would clear the cache for a request already withdrawn.
TEST_F(LaunchPreparerTest, ARequestCancelledJustAsTheOtherInstanceEndsIsStillHonoured) {
    const auto request = requestAged(1);
    put(request);
    otherInstanceChecks = 5;
    duringWait = [&](int check) {
        if (check == 6) store.finishRequest(request, true);
    };
    EXPECT_EQ(runToEnd().kind, Kind::cancelled);
    EXPECT_FALSE(fs::exists(requestFile));
    EXPECT_EQ(resets.load(), 0);
}

// The decision to reset comes from the request found at the start. One that is gone or unreadable
// after check 8 is not a cancellation, so the wait goes on to check 21 and the reset runs. A file
// damaged before the launch is different: it leads to no reset.
TEST_F(LaunchPreparerTest, ARequestDeletedOrDamagedDuringTheWaitDoesNotStopTheReset) {
    // The deleted turn comes first because both turns share the recovery folder: the file set
    // aside in the damaged turn stays there, and the deleted turn expects none.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "deleted");
        // A result left over from the first turn would make the next one look like a second result
        // of the same run.
        result.reset();
        checks = 0;
        resets = 0;
        // requestAged() reads the clock as it stands, so the request is again 1 s old in the
        // second turn, although the first has moved the time on.
        put(requestAged(1));
        otherInstanceChecks = 20;
        duringWait = [&](int check) {
            if (check != 8) return;
            if (damaged) {
                putText("{");
            } else {
                fs::remove(requestFile);
            }
        };
        EXPECT_EQ(runToEnd().kind, Kind::ready);
        EXPECT_EQ(resets.load(), 1);
        EXPECT_FALSE(fs::exists(requestFile));
        EXPECT_EQ(setAside().size(), damaged ? 1U : 0U);
    }
}

// ---- The lock -----------------------------------------------------------------------------

TEST_F(LaunchPreparerTest, ALockHeldByAnotherProcessGivesUpAfterTheLastAttempt) {
    // The other process keeps the lock throughout, so each attempt fails: 150 attempts have 149
    // pauses between them, 14.9 s. Other instances are not asked about before the lock is held,
    // hence 0 checks.
    const auto request = requestAged(1);
    put(request);
    HoldingChild holder([this] {
        // Static, so that the lock outlives this function and is held until the child process
        // ends.
        static std::optional<platform::FileLock> held;
        held = store.acquireLock();
    });
    const platform::LogCapture log;

    const auto preparation = runToEnd();

    EXPECT_EQ(preparation.kind, Kind::aborted) << preparation;
    EXPECT_EQ(codeOf(preparation), CacheResetError::resetInProgress);
    EXPECT_EQ(pauses(), 149) << "150 attempts";
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(stored(), request);
    EXPECT_EQ(failureLines(log),
              std::vector<std::string>{"OCR cache reset preparation failed: "
                                       "domain=TextRecognitionSupport.CacheResetError, code=3"});
}

// The child is killed without releasing the lock, so the lock must end with its process. The 2 s
// advanced here equal 20 pauses of 0.1 s; a final count of 20 shows that the lock was taken
// without one more full pause.
TEST_F(LaunchPreparerTest, ALockHolderThatDiesLetsThePreparationGoOn) {
    put(requestAged(1));
    HoldingChild holder([this] {
        static std::optional<platform::FileLock> held;
        held = store.acquireLock();
    });
    start();
    // Lets the work queued by run() go first, so that a pause is under way when the clock moves.
    executor->runUntilIdle();
    executor->advance(std::chrono::seconds(2));
    EXPECT_FALSE(result.has_value()) << "still trying after 20 attempts";

    holder.kill();
    EXPECT_EQ(finish().kind, Kind::ready);
    EXPECT_EQ(resets.load(), 1);
    EXPECT_EQ(pauses(), 20);
}

// ---- The old instance, for real -------------------------------------------------------

TEST_F(LaunchPreparerTest, WaitsForARealInstanceRegisteredByAnotherProcess) {
    put(requestAged(1));
    // Puts the live lookup in the place of the script, so the registrations below decide how long
    // the wait lasts.
    environment.isAnotherInstanceRunning = LaunchEnvironment::live().isAnotherInstanceRunning;
    const auto registry = platform::RunningInstances::forBundle(kBundle);
    // This process registers for the same bundle, so the lookup has to leave out its own entry;
    // otherwise the wait would not end when the child dies.
    const auto ownRegistration = registry.registerThisProcess();
    HoldingChild oldInstance([registry] {
        // Static, so that the registration lasts until the child is killed and does not end with
        // this function.
        static std::optional<platform::InstanceRegistration> registration;
        registration.emplace(registry.registerThisProcess());
    });

    start();
    executor->runUntilIdle();
    // 5 s is a third of the 15 s limit, so the run must still be waiting.
    executor->advance(std::chrono::seconds(5));
    EXPECT_FALSE(result.has_value()) << "the old instance still runs";

    oldInstance.kill();  // it quits without a word, as a terminated process does
    EXPECT_EQ(finish().kind, Kind::ready);
    EXPECT_EQ(resets.load(), 1);
    EXPECT_FALSE(fs::exists(requestFile));
}

// ---- Failures -------------------------------------------------------------------------

TEST_F(LaunchPreparerTest, AFailedResetIsReportedAfterTheRequestWasWithdrawn) {
    put(requestAged(1));
    // Thrown once the wait is over and the decision taken, so it has to come back as
    // cacheResetFailed and not as aborted.
    environment.resetCache = [] { throw CacheResetError(CacheResetError::unsafeDirectory); };
    const platform::LogCapture log;

    const auto preparation = runToEnd();

    EXPECT_EQ(preparation.kind, Kind::cacheResetFailed) << preparation;
    EXPECT_EQ(codeOf(preparation), CacheResetError::unsafeDirectory);
    EXPECT_FALSE(fs::exists(requestFile)) << "a failed reset is not tried again at the next launch";
    EXPECT_EQ(failureLines(log),
              std::vector<std::string>{"OCR cache reset preparation failed: "
                                       "domain=TextRecognitionSupport.CacheResetError, code=2"});
}

// Each case fails at a different step: building the store, checking the bundle identifier, asking
// about other instances. In each the original domain and code must come through with a single
// error line, and the request must stay, since nothing was decided about it.
TEST_F(LaunchPreparerTest, FailuresBeforeTheDecisionAbortAndLeaveTheRequest) {
    const auto request = requestAged(1);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string domain;
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {"storeCannotBeBuilt",
         [this] {
             environment.makeStore = []() -> CacheResetStore {
                 throw CacheResetError(CacheResetError::invalidBundleIdentifier);
             };
         },
         kCacheResetDomain, CacheResetError::invalidBundleIdentifier},
        {"invalidBundleIdentifier", [] { platform::Bundle::exchangeMain({"bad identifier", "1.0"}); },
         kCacheResetDomain, CacheResetError::invalidBundleIdentifier},
        {"instancesCannotBeListed",
         [this] {
             environment.isAnotherInstanceRunning = [](const std::string&) -> bool {
                 throw *platform::makeError("NSPOSIXErrorDomain", EPERM);
             };
         },
         "NSPOSIXErrorDomain", EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the valid identifier again in each turn, because exchangeMain() in the second case
        // changes it for the whole process.
        const platform::ScopedBundleOverride ownBundle({kBundle, "1.0"});
        // The cases overwrite hooks in the shared environment. Without this copy to put back, the
        // makeStore of the first case would make the later ones fail at the wrong step.
        const auto saved = environment;
        result.reset();
        put(request);
        c.arrange();
        const platform::LogCapture log;

        const auto preparation = runToEnd();

        EXPECT_EQ(preparation.kind, Kind::aborted) << preparation;
        ASSERT_TRUE(preparation.error);
        EXPECT_EQ(preparation.error->domain(), c.domain);
        EXPECT_EQ(preparation.error->code(), c.code);
        EXPECT_EQ(failureLines(log).size(), 1U);
        EXPECT_EQ(stored(), request);
        environment = saved;
    }
}

}  // namespace
}  // namespace corvane::ApplicationRestart
