#pragma once

#include "TextRecognitionSupport/cache/CacheResetStore.h"
#include "platform/foundation/ChildProcessHandle.h"
#include "platform/foundation/Error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class MainExecutor;
}

namespace corvane::ApplicationRestart {

// Receives, on the main thread, why a relaunch did not happen.
using RestartFailure = std::function<void(platform::ErrorPtr error)>;

// What the relaunch reaches outside itself. live() gives the real ones; tests replace
// single members.
struct RestartEnvironment {
    // Builds the store of the pending reset; may throw.
    std::function<CacheResetStore()> makeStore;
    // Starts the new instance: this very program, in a session of its own, marked as
    // relaunched (platform::spawnInstance). Throws the error of a failed start.
    std::function<platform::ChildProcessHandle()> launchReplacement;
    // Asks this application to quit; returns whether the quit goes ahead.
    std::function<bool()> terminate;
    // The pauses are timers on this executor; the installed main executor when null.
    platform::MainExecutor* executor = nullptr;
    std::int32_t processID = 0;

    static RestartEnvironment live();
};

// One relaunch: leave a cache-reset request when asked to, start the new instance, quit.
// When this process does not quit after all, the request is marked cancelled, the new
// instance is asked to quit (SIGTERM through its pidfd) and watched for about 3 s, and the
// failure is reported. Lives on the main thread; the pauses are timers on the executor, so
// the main thread serves events while it waits. Every failure after the request was written
// withdraws or cancels it before it is reported.
class Relauncher : public std::enable_shared_from_this<Relauncher> {
public:
    static constexpr std::chrono::milliseconds pollInterval{100};
    static constexpr int maximumWaitPauses = 30;

    // Posts a relaunch to the executor and returns. `onFailure` runs at most once, on the
    // main thread, never before this returns, and never when this process is quitting.
    static void run(bool resetCache, RestartEnvironment environment, RestartFailure onFailure);

    Relauncher(bool resetCache, RestartEnvironment environment, RestartFailure onFailure);

private:
    void start();
    bool createRequest();
    bool terminate() const;
    void launchFailed(const platform::Error& error);
    void terminationRefused();
    void waitForReplacement(int pauses);
    void giveUp();
    void finishRequest(bool cancelled) const;
    void fail(platform::ErrorPtr error) const;
    platform::MainExecutor& executor() const;

    bool resetCache_;
    RestartEnvironment environment_;
    RestartFailure onFailure_;
    std::optional<CacheResetStore> store_;
    std::optional<CacheResetRequest> request_;
    std::optional<platform::ChildProcessHandle> replacement_;
};

}  // namespace corvane::ApplicationRestart
