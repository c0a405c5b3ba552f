/*
 * Reads a built-in sample through the recognition engine and tries again later when the primary
 * path did not run. startWarmUp prepares the sample on the main thread and hands it to a worker,
 * which takes the execution gate, restores the cache copy, recognizes the sample and reports the
 * outcome. The worker's steps here reach the shared state through calls to the main thread. The
 * outcome goes to the retry policy, whose delay arms a timer that clears the stored task and
 * starts over; while a task is stored, startWarmUp does nothing.
 */
#include "Corvane/pipeline/recovery/WarmUp.h"

#include "Corvane/pipeline/recovery/CacheUpkeep.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/requests/RecognitionRequestConfiguration.h"
#include "Corvane/pipeline/settings/PlainSettings.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/resources/Resources.h"
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/Stopwatch.h"
#include "platform/foundation/WorkerPool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::pipeline::TextRecognition {
namespace {

using Bytes = std::vector<std::uint8_t>;

const platform::Logger& warmUpLog() {
    static const auto logger = platform::Logger::forCategory("WarmUp");
    return logger;
}

void setStatus(const char* status) { state().warmUpStatus = status; }

// Goes by the status word, not by the task handle, which stays set after the end. A new word for
// work in progress has to be added here, or a retry coming due would start a second warm-up beside
// the first.
bool isUnderWay() {
    const auto& status = state().warmUpStatus;
    return status == WarmUpStatus::waitingForExecutionGate || status == WarmUpStatus::running;
}

// The sample as PNG bytes, decoded and encoded again as the picture of a screen would be.
std::optional<Bytes> samplePng() {
    // The ":/" path below refers to compiled-in resources, so they are registered before it is
    // opened.
    resources::registerResources();
    const QImage image(QStringLiteral(":/sample.png"));
    if (image.isNull()) return std::nullopt;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image)) return std::nullopt;
    return Bytes(encoded.begin(), encoded.end());
}

TextRecognitionRecovery::Result recognizeSample(const Bytes& png, const std::string& context,
                                                const std::stop_token& stopToken) {
    // Read anew for each warm-up, so a retry after a change of the setting uses the new language.
    const auto language = SettingsKeys::recognitionLanguage().value();
    if (platform::CapabilityProfile::current().isAtLeast(15)) {
        return TextRecognitionRecovery::recognize(png, makeTextRequest(), language, context, nullptr, stopToken);
    }
    return TextRecognitionRecovery::recognize(png, makeLegacyTextRequest(), language, context, nullptr, stopToken);
}

void handleWarmUpOutcome(bool primaryPathRan);

// The outcome of the reading, for the state and the retry schedule. Runs holding the gate.
void finishReading(const TextRecognitionRecovery::Result& result, const std::stop_token& stopToken) {
    const bool primaryPathRan = result.diagnostics.didRunPrimaryPath();
    platform::onMainThread(
        [diagnostics = result.diagnostics, foundText = !result.lines.empty(), primaryPathRan] {
            state().warmUpDiagnostics = diagnostics;
            // Missing text outranks the path: a reading without lines is "completed without text"
            // even when the primary path ran. The retry goes by primaryPathRan alone.
            setStatus(!foundText           ? WarmUpStatus::completedWithoutText
                      : primaryPathRan     ? WarmUpStatus::completed
                                           : WarmUpStatus::completedOnAFallback);
        },
        stopToken);
    // Determined on the worker; only the finding crosses to the main thread, where the monitor
    // lives.
    const auto cacheState = RecognitionCacheMonitor::currentCacheState();
    platform::onMainThread([cacheState] { state().cacheMonitor.observe(cacheState); }, stopToken);
    updateCacheCopy(true, stopToken);
    platform::onMainThread([primaryPathRan] { handleWarmUpOutcome(primaryPathRan); }, stopToken);
}

void finishFailure(const platform::Error& error, const std::stop_token& stopToken) {
    const bool cancelled = TextRecognitionRecovery::isCancellation(error);
    platform::onMainThread(
        [diagnostics = TextRecognitionRecovery::diagnosticsForError(error), cancelled] {
            state().warmUpDiagnostics = diagnostics;
            setStatus(cancelled ? WarmUpStatus::cancelled : WarmUpStatus::failed);
        },
        stopToken);
    // An error that is not recoverable ends here, with the status and diagnostics set but the
    // cache copy untouched and no retry scheduled.
    if (!TextRecognitionRecovery::isRecoverable(error)) return;
    // True means that the cache was reset and a fresh warm-up begun, so a retry on top is not
    // needed. Otherwise the failure counts as a primary path that did not run.
    if (!updateCacheCopy(false, stopToken)) {
        platform::onMainThread([] { handleWarmUpOutcome(false); }, stopToken);
    }
}

// The warm-up task, on a worker: it holds the execution gate from before the restore until
// the retry has been scheduled, so user readings queue behind it.
void runWarmUp(const std::string& reason, const Bytes& png, const std::stop_token& stopToken) {
    auto& gate = RecognitionExecutionGate::shared();
    const platform::Stopwatch wait;
    // Declared outside the try, so that the gate stays held after it, until the function returns.
    std::optional<RecognitionExecutionGate::Guard> guard;
    try {
        guard.emplace(gate, gate.acquire(stopToken));
    } catch (const platform::Error&) {
        // The stop token is left out here, unlike in the later calls, so that a requested stop has
        // no bearing on this last status change.
        platform::onMainThread([] { setStatus(WarmUpStatus::cancelled); });
        return;
    }
    platform::onMainThread([] { setStatus(WarmUpStatus::running); }, stopToken);
    RecognitionActivity::run("Corvane OCR warm-up", [&] {
        restoreCacheCopyIfNeeded(stopToken);
        // Built on the main thread because traceDescription reads the shared state.
        const auto context = platform::onMainThread(
            [wait, reason] {
                return traceDescription(wait.elapsedMilliseconds(), reason,
                                        RecognitionActivity::priorityDescription());
            },
            stopToken);
        std::optional<TextRecognitionRecovery::Result> result;
        // The try covers the recognition alone: an error thrown while a success is being recorded
        // is not treated as a failed reading.
        try {
            result = recognizeSample(png, context, stopToken);
        } catch (const platform::Error& error) {
            finishFailure(error, stopToken);
            return;
        }
        finishReading(*result, stopToken);
    });
}

void scheduleRetry(double delaySeconds) {
    auto& current = state();
    // Keeps at most one retry armed: a newer outcome replaces the timer of an older one.
    if (current.warmUpRetryTask) current.warmUpRetryTask->cancel();
    // Goes through nanoseconds to keep fractions: 2.5 s becomes 2,500,000,000 ns.
    const auto delay = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(delaySeconds));
    current.warmUpRetryTask = platform::mainExecutor().schedule(delay, [] {
        // The warm-up under way reports its own outcome; this retry is not needed.
        if (isUnderWay()) return;
        // startWarmUp returns early while a task is stored, even a finished one, so the handle has
        // to go first.
        state().warmUpTask.reset();
        startWarmUp("primary warm-up retry");
    });
}

void handleWarmUpOutcome(bool primaryPathRan) {
    if (primaryPathRan) warmUpLog().notice({"Warm-up ran the primary path"});
    // The policy hears of a success too; whether a retry follows depends on the delay it returns,
    // not directly on primaryPathRan.
    const auto delay = state().warmUpRetryPolicy.nextDelay(primaryPathRan);
    if (!delay) return;
    // The log cuts the fraction off, so a delay of 2.5 s is written as 2 s; the timer gets the
    // full value.
    warmUpLog().notice({"Warm-up did not run the primary path; trying again in ",
                        std::to_string(static_cast<long>(*delay)), " s"});
    scheduleRetry(*delay);
}

}  // namespace

bool warmUpEnabled(bool disabledBySetting, const QStringList& launchArguments) {
    return !disabledBySetting && !launchArguments.contains(QStringLiteral("--disable-ocr-warm-up"));
}

bool isWarmUpEnabled() {
    // The answer is kept in the state, so a setting changed later has no effect until the state is
    // reset.
    auto& enabled = state().isWarmUpEnabled;
    if (!enabled) enabled = warmUpEnabled(PlainSettings::disableOCRWarmUp(), QCoreApplication::arguments());
    return *enabled;
}

const std::string& warmUpStatus() { return state().warmUpStatus; }

std::string traceDescription(std::int64_t gateWaitMilliseconds, const std::string& source,
                             const std::string& priority) {
    // With 12, "primary warm-up retry" and a priority text "P", the first line reads "Source:
    // primary warm-up retry; executionGateWaitMs: 12; P" and the second, during a warm-up,
    // "Warm-up enabled at launch: true; warm-up status: running".
    return "Source: " + source + "; executionGateWaitMs: " + std::to_string(gateWaitMilliseconds) + "; " + priority +
           "\nWarm-up enabled at launch: " + (isWarmUpEnabled() ? "true" : "false") +
           "; warm-up status: " + warmUpStatus();
}

void startWarmUp(const std::string& reason) {
    auto& current = state();
    if (current.warmUpTask) return;
    // This exit and the next leave warmUpTask empty, so a later call checks again instead of being
    // turned away.
    if (!isWarmUpEnabled()) {
        setStatus(WarmUpStatus::disabled);
        return;
    }
    // Encoded on the calling thread, so an unreadable sample is known before any task exists.
    auto png = samplePng();
    if (!png) {
        setStatus(WarmUpStatus::sampleUnavailable);
        return;
    }
    setStatus(WarmUpStatus::waitingForExecutionGate);
    // The task owns its reason and bytes, since this function returns before the worker is done
    // with them.
    current.warmUpTask = platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
                             .submit([reason, png = std::move(*png)](std::stop_token stopToken) {
                                 runWarmUp(reason, png, stopToken);
                             });
}

}  // namespace corvane::pipeline::TextRecognition
