#include "TextRecognitionSupport/cache/Relauncher.h"

#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "TextRecognitionSupport/cache/RestartError.h"
#include "platform/foundation/ApplicationTermination.h"
#include "platform/foundation/InstanceSpawn.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/RunningProgram.h"

#include <csignal>
#include <string>
#include <unistd.h>

namespace corvane::ApplicationRestart {
namespace {

void logRestartFailure(const platform::Error& error) {
    logger().error({"App restart failed: domain=", error.domain(), ", code=", std::to_string(error.code()),
                    ", detail=", platform::privateValue(error.debugDescription())});
}

}  // namespace

RestartEnvironment RestartEnvironment::live() {
    RestartEnvironment environment;
    environment.makeStore = [] { return CacheResetStore(); };
    // The executable as the kernel names it, not /proc/self/exe itself: the new instance
    // should see its real path as its own.
    environment.launchReplacement = [] { return platform::spawnInstance(platform::runningProgramPath()); };
    environment.terminate = &platform::terminateApplication;
    environment.processID = static_cast<std::int32_t>(::getpid());
    return environment;
}

void Relauncher::run(bool resetCache, RestartEnvironment environment, RestartFailure onFailure) {
    auto relauncher = std::make_shared<Relauncher>(resetCache, std::move(environment), std::move(onFailure));
    relauncher->executor().post([relauncher] { relauncher->start(); });
}

Relauncher::Relauncher(bool resetCache, RestartEnvironment environment, RestartFailure onFailure)
    : resetCache_(resetCache), environment_(std::move(environment)), onFailure_(std::move(onFailure)) {}

platform::MainExecutor& Relauncher::executor() const {
    return environment_.executor != nullptr ? *environment_.executor : platform::mainExecutor();
}

void Relauncher::start() {
    if (!createRequest()) return;
    try {
        replacement_ = environment_.launchReplacement();
    } catch (...) {
        return launchFailed(*platform::currentError());
    }
    if (replacement_->pid() == environment_.processID || replacement_->hasTerminated()) {
        return launchFailed(RestartError(RestartError::noReplacementProcess));
    }
    logger().notice({"App restart launched replacement: oldPID=", std::to_string(environment_.processID),
                     ", newPID=", std::to_string(replacement_->pid())});
    // The quit comes from the event loop once this step is over; the new instance waits for
    // this process to end before it touches the cache.
    if (terminate()) return;
    terminationRefused();
}

// An error here comes before anything else was done, and is reported as it is.
bool Relauncher::createRequest() {
    if (!resetCache_) return true;
    try {
        store_ = environment_.makeStore();
        request_ = store_->createRequest(environment_.processID);
        return true;
    } catch (...) {
        fail(platform::currentError());
        return false;
    }
}

// A terminator that throws has not quit anything: the same as a refusal.
bool Relauncher::terminate() const {
    try {
        return environment_.terminate && environment_.terminate();
    } catch (...) {
        return false;
    }
}

void Relauncher::launchFailed(const platform::Error& error) {
    finishRequest(false);
    logRestartFailure(error);
    fail(error.clone());
}

// The request is marked cancelled before the new instance hears anything, so that however
// far its start has come, its launch preparation ends with "cancelled" and not with a reset.
void Relauncher::terminationRefused() {
    finishRequest(true);
    replacement_->sendSignal(SIGTERM);
    waitForReplacement(0);
}

// A new instance tells no one when it has finished launching, so every round asks it
// again: a quit it already started makes nothing of a second request, and one that came
// while it could not act on it yet is not the last word.
void Relauncher::waitForReplacement(int pauses) {
    if (replacement_->hasTerminated() || pauses == maximumWaitPauses) return giveUp();
    replacement_->sendSignal(SIGTERM);
    executor().schedule(pollInterval, [self = shared_from_this(), pauses] { self->waitForReplacement(pauses + 1); });
}

// A new instance that still runs keeps the cancelled request: its own launch preparation
// withdraws it and quits.
void Relauncher::giveUp() {
    if (replacement_->hasTerminated()) finishRequest(false);
    logger().error({"App restart cancelled because the original process did not quit"});
    fail(std::make_shared<RestartError>(RestartError::terminationCancelled));
}

void Relauncher::finishRequest(bool cancelled) const {
    if (store_ && request_) store_->finishRequest(*request_, cancelled);
}

void Relauncher::fail(platform::ErrorPtr error) const {
    if (onFailure_) onFailure_(std::move(error));
}

}  // namespace corvane::ApplicationRestart
