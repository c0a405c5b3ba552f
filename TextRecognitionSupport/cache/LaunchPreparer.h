#pragma once

#include "TextRecognitionSupport/cache/CacheResetStore.h"
#include "TextRecognitionSupport/cache/LaunchPreparation.h"
#include "platform/foundation/FileLock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class MainExecutor;
}

namespace corvane::ApplicationRestart {

// What the launch preparation reaches outside itself. live() gives the real ones; tests
// replace single members.
struct LaunchEnvironment {
    // Builds the store of the pending reset; may throw.
    std::function<CacheResetStore()> makeStore;
    // Whether another instance of the program with this (validated) identifier runs; may
    // throw. Called on the main thread.
    std::function<bool(const std::string& bundleIdentifier)> isAnotherInstanceRunning;
    // Removes the backup copy and empties the model cache; may throw. Runs off the main thread.
    std::function<void()> resetCache;
    // Starts `work` off the main thread, at user-initiated priority.
    std::function<void(std::function<void()> work)> runDetached;
    // The pauses wait on this executor's clock; the installed main executor when null.
    platform::MainExecutor* executor = nullptr;
    std::int32_t processID = 0;

    static LaunchEnvironment live();
};

// One run of the launch preparation: find a pending cache reset, wait until no other
// instance runs, carry the reset out. Lives on the main thread; every file step runs
// there, the pauses are timers on the executor, so the main thread serves events while it
// waits, and only the reset itself runs elsewhere. The reset lock is held from the first
// successful attempt until the result is given, on every way out.
class LaunchPreparer : public std::enable_shared_from_this<LaunchPreparer> {
public:
    static constexpr std::chrono::milliseconds pollInterval{100};
    static constexpr int maximumLockAttempts = 150;  // 149 pauses
    static constexpr int maximumWaitPauses = 150;    // 151 checks
    // A request is acted on when its age lies in [mostFutureAge, requestLifetime) and it
    // names a process; a clock set back a little must not void a relaunch.
    static constexpr double mostFutureAge = -5.0;

    // Starts a run (main thread); `completion` gets its result once, on the main thread.
    static void run(LaunchEnvironment environment, LaunchCompletion completion);

    LaunchPreparer(LaunchEnvironment environment, LaunchCompletion completion);

private:
    void start();
    void attemptLock(int attempt);
    void examineRequest();
    void waitForOtherInstances(int pauses);
    bool isAnotherInstanceRunning() const;
    void finalRead();
    void reset();
    void resetEnded(const platform::ErrorPtr& error);
    void fail(const platform::Error& error);
    void finish(LaunchPreparation result);

    // Runs `step`; whatever it throws fails the preparation.
    void guarded(const std::function<void()>& step);
    void pauseThen(std::function<void()> next);
    platform::MainExecutor& executor() const;

    LaunchEnvironment environment_;
    LaunchCompletion completion_;
    std::optional<CacheResetStore> store_;
    std::optional<platform::FileLock> lock_;
    CacheResetRequest request_;
    std::string bundleIdentifier_;
    bool finished_ = false;
};

}  // namespace corvane::ApplicationRestart
