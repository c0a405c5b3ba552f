#pragma once

#include "TextRecognitionSupport/cache/RecognitionCacheMonitor.h"
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "TextRecognitionSupport/recovery/WarmUpRetryPolicy.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/TimerHandle.h"

#include <optional>
#include <string>

namespace corvane::pipeline::TextRecognition {

// The warm-up's state words, as the progress HUD and the route text read them.
namespace WarmUpStatus {
inline constexpr const char* notStarted = "not started";
inline constexpr const char* disabled = "disabled";
inline constexpr const char* sampleUnavailable = "sample unavailable";
inline constexpr const char* waitingForExecutionGate = "waiting for execution gate";
inline constexpr const char* running = "running";
inline constexpr const char* completed = "completed";
inline constexpr const char* completedOnAFallback = "completed on a fallback";
inline constexpr const char* completedWithoutText = "completed without text";
inline constexpr const char* cancelled = "cancelled";
inline constexpr const char* failed = "failed";
}  // namespace WarmUpStatus

// What the recognition driver keeps between readings. It belongs to the main thread.
struct WarmUpState {
    std::optional<bool> isWarmUpEnabled;  // worked out on first use
    std::string warmUpStatus = WarmUpStatus::notStarted;
    // The last warm-up started; kept after it ends, so that no second one starts until a
    // retry, a re-warm or a cache reset clears it.
    std::optional<platform::TaskHandle> warmUpTask;
    std::optional<RecognitionDiagnostics> warmUpDiagnostics;
    // The record of the last user reading that completed or failed (not one cancelled).
    std::optional<RecognitionDiagnostics> lastDiagnostics;
    WarmUpRetryPolicy warmUpRetryPolicy;
    std::optional<platform::TimerHandle> warmUpRetryTask;
    RecognitionCacheMonitor cacheMonitor;
    std::optional<platform::TimerHandle> cacheMonitorTask;
    // The cache check under way on a worker, if any; a check that comes due meanwhile is
    // skipped.
    std::optional<platform::TaskHandle> cacheCheckTask;
    bool observesWake = false;
};

// The process's state. Main thread.
WarmUpState& state();

// Starts over with a fresh state, cancelling the timers of the old one. For tests; no
// warm-up may be running.
void resetState();

}  // namespace corvane::pipeline::TextRecognition
