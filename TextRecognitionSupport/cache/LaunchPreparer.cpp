/*
 * Carries out a pending cache reset at start-up as a chain of short steps: take the lock, examine
 * the request, wait for other instances, read the request once more, reset, give the result. A
 * step calls the next one, schedules it on the executor or finishes. Scheduled callbacks share
 * ownership of the preparer, so the lock and the request it holds survive between them. Errors
 * thrown by guarded steps go to fail, while an error of the reset comes back from the worker as a
 * value; both end in finish.
 */
#include "TextRecognitionSupport/cache/LaunchPreparer.h"

#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "TextRecognitionSupport/cache/BundleIdentifier.h"
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/ReferenceDate.h"
#include "platform/foundation/RunningInstances.h"
#include "platform/foundation/WorkerPool.h"

#include <unistd.h>

namespace corvane::ApplicationRestart {
namespace {

double ageOf(const CacheResetRequest& request) {
    return platform::secondsSinceReferenceDate(platform::executorClock().now()) - request.createdAt;
}

// Not a number fails both comparisons, so it is stale too.
bool isCurrent(const CacheResetRequest& request) {
    // The age is negative for a request dated in the future: created at 1000, it is current at 997
    // (age -3) but stale at 994 (age -6).
    const double age = ageOf(request);
    return age >= LaunchPreparer::mostFutureAge && age < CacheResetStore::requestLifetime && request.parentPID > 0;
}

}  // namespace

LaunchEnvironment LaunchEnvironment::live() {
    LaunchEnvironment environment;
    environment.makeStore = [] { return CacheResetStore(); };
    environment.isAnotherInstanceRunning = [](const std::string& bundleIdentifier) {
        return platform::RunningInstances::forBundle(bundleIdentifier).isAnotherRunning();
    };
    environment.resetCache = &resetRecognitionCache;
    environment.runDetached = [](std::function<void()> work) {
        // The stop token is ignored, so a stop request does not interrupt work that has begun.
        platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
            .submit([work = std::move(work)](const std::stop_token&) { work(); });
    };
    environment.processID = static_cast<std::int32_t>(::getpid());
    return environment;
}

void LaunchPreparer::run(LaunchEnvironment environment, LaunchCompletion completion) {
    // The preparer must be owned by a shared pointer before it starts, because pauseThen and reset
    // call shared_from_this. This pointer is gone when run returns; from then on the pending
    // callbacks keep the object alive.
    std::make_shared<LaunchPreparer>(std::move(environment), std::move(completion))->start();
}

LaunchPreparer::LaunchPreparer(LaunchEnvironment environment, LaunchCompletion completion)
    : environment_(std::move(environment)), completion_(std::move(completion)) {}

platform::MainExecutor& LaunchPreparer::executor() const {
    return environment_.executor != nullptr ? *environment_.executor : platform::mainExecutor();
}

void LaunchPreparer::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        fail(*platform::currentError());
    }
}

void LaunchPreparer::pauseThen(std::function<void()> next) {
    // The steps passed in capture a bare this; self is what keeps that pointer valid until the
    // timer fires.
    executor().postAfter(pollInterval, [self = shared_from_this(), next = std::move(next)] { next(); });
}

void LaunchPreparer::start() {
    guarded([this] {
        store_ = environment_.makeStore();
        attemptLock(1);
    });
}

void LaunchPreparer::attemptLock(int attempt) {
    guarded([this, attempt] {
        try {
            lock_ = store_->acquireLock();
        } catch (const CacheResetError& error) {
            // Only a lock held elsewhere is worth another try. Attempts 1 to 149 each pause 100
            // ms, about 14.9 seconds in all; a failure at attempt 150 is rethrown and aborts the
            // preparation.
            if (error.value() != CacheResetError::resetInProgress || attempt >= maximumLockAttempts) throw;
            pauseThen([this, attempt] { attemptLock(attempt + 1); });
            return;
        }
        // No folder: nothing was ever requested on this account, and nothing is created.
        if (!lock_) return finish(LaunchPreparation::ready());
        examineRequest();
    });
}

void LaunchPreparer::examineRequest() {
    std::optional<CacheResetRequest> request;
    try {
        request = store_->readRequestSettingAsideDamage();
    } catch (const platform::Error&) {
        // Neither readable nor movable (and logged): starting as if nothing were pending
        // beats refusing every start until someone repairs the file by hand.
        return finish(LaunchPreparation::ready());
    }
    if (!request) return finish(LaunchPreparation::ready());
    request_ = *request;
    // Age before the cancelled flag: a stale request, cancelled or not, is only discarded,
    // and never makes an ordinary launch quit.
    if (!isCurrent(request_)) {
        store_->removeRequest(request_.id);
        return finish(LaunchPreparation::cacheResetFailed(
            std::make_shared<CacheResetError>(CacheResetError::expiredRequest)));
    }
    if (request_.isCancelled) {
        store_->removeRequest(request_.id);
        return finish(LaunchPreparation::cancelled());
    }
    // A request that names this very process starts no wait and no reset, and it is left in the
    // store.
    if (request_.parentPID == environment_.processID) return finish(LaunchPreparation::ready());
    // A refused identifier throws here, inside attemptLock's guarded step, and so aborts with the
    // request still stored.
    bundleIdentifier_ = validatedBundleIdentifier(platform::Bundle::mainIdentifier());
    waitForOtherInstances(0);
}

bool LaunchPreparer::isAnotherInstanceRunning() const {
    return environment_.isAnotherInstanceRunning(bundleIdentifier_);
}

void LaunchPreparer::waitForOtherInstances(int pauses) {
    guarded([this, pauses] {
        if (!isAnotherInstanceRunning()) return finalRead();
        // A request that is gone (or was damaged and set aside) is no reason to stop waiting.
        const auto current = store_->readRequestSettingAsideDamage();
        if (current && current->isCancelled) {
            store_->removeRequest(request_.id);
            // Thrown rather than finished here: fail recognises this code and turns it into the
            // cancelled result.
            throw CacheResetError(CacheResetError::requestCancelled);
        }
        pauseThen([this, pauses] {
            // The callback runs from the executor, after the outer guarded has returned, so it
            // needs its own. With pauses at 149 the limit is reached: after this 150th pause,
            // about 15 seconds in, one last check decides.
            guarded([this, pauses] {
                if (pauses + 1 < maximumWaitPauses) return waitForOtherInstances(pauses + 1);
                if (isAnotherInstanceRunning()) throw CacheResetError(CacheResetError::otherInstanceStillRunning);
                finalRead();
            });
        });
    });
}

void LaunchPreparer::finalRead() {
    // The request may have been cancelled since the last look, just before the other instance
    // quit. One that is missing by now does not stop the reset.
    const auto current = store_->readRequestSettingAsideDamage();
    if (current && current->isCancelled) {
        store_->removeRequest(request_.id);
        return finish(LaunchPreparation::cancelled());
    }
    // Withdrawn before the reset, so that a reset that fails is not tried again at every launch.
    store_->removeRequest(request_.id);
    reset();
}

void LaunchPreparer::reset() {
    environment_.runDetached([self = shared_from_this()] {
        platform::ErrorPtr error;
        try {
            self->environment_.resetCache();
        } catch (...) {
            error = platform::currentError();
        }
        // The result goes back to the executor because finish touches the lock and calls the
        // completion there. Until then the lock stays held.
        self->executor().post([self, error] { self->resetEnded(error); });
    });
}

void LaunchPreparer::resetEnded(const platform::ErrorPtr& error) {
    if (error) {
        logPreparationFailure(*error);
        return finish(LaunchPreparation::cacheResetFailed(error));
    }
    logger().notice({"OCR cache reset completed before recognition startup"});
    finish(LaunchPreparation::ready());
}

void LaunchPreparer::fail(const platform::Error& error) {
    if (error.domain() == CacheResetError::domainName && error.code() == CacheResetError::requestCancelled) {
        return finish(LaunchPreparation::cancelled());
    }
    logPreparationFailure(error);
    // The error belongs to the exception being handled, so the result gets a copy that can outlive
    // it.
    finish(LaunchPreparation::aborted(error.clone()));
}

void LaunchPreparer::finish(LaunchPreparation result) {
    if (finished_) return;
    // Set before the completion runs: if that throws inside a guarded step, fail calls finish
    // again, and the check above prevents a second result.
    finished_ = true;
    // Released before the completion is called, so the lock is already free for whatever it
    // starts. No lock is held when the store had no folder or an earlier step failed.
    if (lock_) CacheResetStore::releaseLock(*lock_);
    completion_(result);
}

}  // namespace corvane::ApplicationRestart
