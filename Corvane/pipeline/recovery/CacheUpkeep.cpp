/*
 * Keeps a copy of the recognition cache usable, so that lost entries can be put back. A reading
 * restores missing entries before it starts and reports its outcome afterwards: success saves new
 * entries, while a failure right after a restore deletes cache and copy and starts a warm-up.
 * Between readings, a repeating timer and waking from sleep trigger a check on a worker that
 * restores entries and may ask for a new warm-up. The shared state is used on the main thread, and
 * the copy is handled on the calling worker.
 */
#include "Corvane/pipeline/recovery/CacheUpkeep.h"

#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "TextRecognitionSupport/cache/RecognitionCacheCopy.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/SystemWake.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/WorkerPool.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>

namespace corvane::pipeline::TextRecognition {
namespace {

constexpr std::chrono::seconds kCacheCheckInterval{300};
constexpr std::chrono::seconds kCheckDelayAfterWake{30};

const platform::Logger& cacheLog() {
    static const auto logger = platform::Logger::forCategory("RecognitionCache");
    return logger;
}

std::string whole(std::uintmax_t number) { return std::to_string(number); }

// The copy to work with, or none when the upkeep is off or there is no copy to be had.
std::optional<RecognitionCacheCopy> usableCopy(const std::stop_token& stopToken) {
    if (!platform::onMainThread([] { return isWarmUpEnabled(); }, stopToken)) return std::nullopt;
    return RecognitionCacheCopy::current();
}

// Copy errors are not the reading's business: a failed restore puts nothing back, a
// failed save saves nothing.
template <typename Operation, typename Value>
Value orElse(Operation operation, Value fallback) {
    // Only exceptions derived from std::exception are swallowed; anything else still reaches the
    // caller.
    try {
        return operation();
    } catch (const std::exception&) {
        return fallback;
    }
}

template <typename Operation>
void ignoringErrors(Operation operation) {
    try {
        operation();
    } catch (const std::exception&) {
    }
}

// Reads the shared state, so it belongs on the main thread. It is false until a warm-up task
// exists and while a warm-up waits or runs, which keeps a check from starting beside one.
bool mayCheck() {
    return isWarmUpEnabled() && state().warmUpTask.has_value() &&
           state().warmUpStatus != WarmUpStatus::waitingForExecutionGate &&
           state().warmUpStatus != WarmUpStatus::running;
}

void resetCacheAndCopy(const RecognitionCacheCopy& copy, const std::stop_token& stopToken) {
    cacheLog().error({"A reading failed right after the cache copy was put back; deleting the cache and the copy"});
    // Each deletion is guarded on its own, so a cache that cannot be cleared does not keep the
    // copy from being deleted.
    ignoringErrors([&] { copy.clearCache(); });
    ignoringErrors([&] { copy.deleteCopy(); });
    platform::onMainThread(
        [] {
            state().warmUpTask.reset();
            startWarmUp("cache copy reset");
        },
        stopToken);
}

void saveNewEntries(const RecognitionCacheCopy& copy) {
    const std::size_t saved = orElse([&] { return copy.save(); }, std::size_t{0});
    // Zero stands for nothing new as well as for a failed save, and neither is worth a summary.
    if (saved == 0) return;
    const auto summary = copy.summary();
    cacheLog().notice({"Saved ", whole(saved), " new cache entries to the copy: cache ", whole(summary.cacheBundles),
                       ", copy ", whole(summary.copyBundles), ", ", whole(summary.copyBytes / 1024), " KB, matches ",
                       summary.copyMatchesCache ? "true" : "false"});
}

}  // namespace

void restoreCacheCopyIfNeeded(const std::stop_token& stopToken) {
    const auto copy = usableCopy(stopToken);
    if (!copy) return;
    const double started = platform::executorClock().systemUptime();
    // A failed restore is treated as nothing missing, so it leaves no mark and is not logged as a
    // restore.
    const auto restore = orElse([&] { return copy->restore(); }, RecognitionCacheCopy::Restore::nothingMissing());
    if (restore.kind != RecognitionCacheCopy::Restore::Kind::restored) return;
    // The mark ties the next reading's outcome to the restored entries. It is set only when
    // something was put back, so an ordinary failure is not blamed on the copy.
    platform::onMainThread([] { state().cacheMonitor.markRestoreUnread(); }, stopToken);
    // Uptime is in seconds, so 0.0127 becomes 12 ms after the fraction is cut. The time includes
    // the hop to the main thread above.
    const auto milliseconds =
        static_cast<std::int64_t>((platform::executorClock().systemUptime() - started) * 1000.0);
    cacheLog().notice({"Put ", whole(restore.bundles), " cache entries back from the copy in ",
                       std::to_string(milliseconds), " ms"});
}

// Returns true only when the cache and the copy were reset; with the upkeep off or no copy to be
// had, it does nothing and returns false.
bool updateCacheCopy(bool succeeded, const std::stop_token& stopToken) {
    const auto copy = usableCopy(stopToken);
    if (!copy) return false;
    const bool resetNeeded =
        platform::onMainThread([succeeded] { return state().cacheMonitor.takeRestoreUnread(succeeded); }, stopToken);
    // Returning here skips the save, which would otherwise work on a copy that has just been
    // deleted.
    if (resetNeeded) {
        resetCacheAndCopy(*copy, stopToken);
        return true;
    }
    if (succeeded) saveNewEntries(*copy);
    return false;
}

void startCacheMonitoring() {
    auto& current = state();
    // Repeated calls are harmless: a running timer is kept, and none is started while the upkeep
    // is off.
    if (current.cacheMonitorTask || !isWarmUpEnabled()) return;
    current.cacheMonitorTask = platform::mainExecutor().scheduleRepeating(kCacheCheckInterval, checkRecognitionCache);
    // The flag is separate from the timer, so starting the monitoring again later does not add a
    // second wake observer.
    if (current.observesWake) return;
    current.observesWake = true;
    if (const auto& wake = platform::desktop::Desktop::services().wake) {
        wake->observeWake([] { platform::mainExecutor().schedule(kCheckDelayAfterWake, checkRecognitionCache); });
    }
}

// The check reads folders, so it runs on a worker; the decision is taken back on the main
// thread, where a warm-up may have started meanwhile.
void checkRecognitionCache() {
    auto& current = state();
    // The timer and a wake can fall close together, so a new check is dropped while the last one
    // is unfinished.
    if (!mayCheck() || (current.cacheCheckTask && !current.cacheCheckTask->isFinished())) return;
    current.cacheCheckTask = platform::WorkerPool::shared(platform::PriorityClass::utility).submit([](std::stop_token stopToken) {
        // Restoring comes first, so the state measured next includes the entries put back, and the
        // re-warm decision rests on what the copy could not supply.
        restoreCacheCopyIfNeeded(stopToken);
        const auto cacheState = RecognitionCacheMonitor::currentCacheState();
        // Taken on the worker next to the measurement, so a delay on the main thread does not
        // change the time it is judged by.
        const double now = platform::executorClock().systemUptime();
        platform::mainExecutor().post([cacheState, now] {
            if (!mayCheck() || !state().cacheMonitor.shouldRewarm(cacheState, now)) return;
            state().warmUpTask.reset();
            startWarmUp("cache re-warm");
        });
    });
}

}  // namespace corvane::pipeline::TextRecognition
