/*
 * Runs a text recognition on one compute backend after another until an attempt returns
 * observations. Both public functions open a trace, build the backend list and pass runBackends a
 * lambda that performs their kind of request. An attempt ends in one of three ways: observations
 * finish the run, nullopt skips the backend, and an exception is recorded and either moves on to
 * the next backend or ends the run. The trace is shared by all these steps, and its last entry is
 * the attempt in progress, so beginAttempt must come before anything that edits or logs that
 * entry.
 */
#include "TextRecognitionSupport/recovery/BackendsOnlyRecognition.h"

#include "TextRecognitionSupport/recovery/BackendLog.h"
#include "TextRecognitionSupport/recovery/CompletionError.h"
#include "TextRecognitionSupport/recovery/ComputeBackend.h"
#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/GivingUp.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/RecoveryError.h"
#include "TextRecognitionSupport/recovery/RequestCopy.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNImageRequestHandler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::ErrorPtr;
using platform::vision::RecognizedTextObservation;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;
using Observations = std::vector<RecognizedTextObservation>;

// Observations, or nothing when the backend could not run.
using BackendAttempt = std::function<std::optional<Observations>(Backend)>;

const char* flag(bool value) { return value ? "true" : "false"; }

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) text += (index > 0 ? "," : "") + parts[index];
    return text;
}

// Used for both request kinds, so their configuration texts have the same layout. Custom words
// enter only as a count.
std::string configurationText(const std::string& revision, const std::string& level,
                              const std::vector<std::string>& languages, bool autoLanguage, bool correction,
                              std::size_t customWordCount) {
    return "Revision: " + revision + "; level: " + level + "; languages: " + joined(languages) +
           "; autoLanguage: " + flag(autoLanguage) + "; correction: " + flag(correction) +
           "; customWordCount: " + std::to_string(customWordCount);
}

std::string legacyConfiguration(const VNRecognizeTextRequest& request) {
    // Below version 13 the property is not read at all and the text says "false".
    const bool autoLanguage =
        platform::CapabilityProfile::current().isAtLeast(13) && request.automaticallyDetectsLanguage;
    return configurationText(std::to_string(request.revision),
                             std::to_string(static_cast<int>(request.recognitionLevel)), request.recognitionLanguages,
                             autoLanguage, request.usesLanguageCorrection, request.customWords.size());
}

std::string modernConfiguration(const RecognizeTextRequest& request) {
    std::vector<std::string> languages;
    for (const auto& language : request.recognitionLanguages) languages.push_back(language.minimalIdentifier());
    return configurationText(std::string(description(request.revision())),
                             std::string(description(request.recognitionLevel)), languages,
                             request.automaticallyDetectsLanguage, request.usesLanguageCorrection,
                             request.customWords.size());
}

// The backends to try; an earlier error is recorded (and may end the run) first.
std::vector<Backend> backendList(const ErrorPtr& earlierError, bool offersGPU, RecognitionTrace& trace) {
    // An earlier error stands for the automatic attempt, so it is entered in the trace as one and
    // automatic is not tried again. With an earlier error and no GPU on offer the list is just
    // cpu; with no error and a GPU it is automatic, gpu, cpu.
    std::vector<Backend> backends;
    if (earlierError) {
        trace.beginAttempt(Backend::automatic);
        trace.markRecognition();
        trace.attempts.back().selectedDevices = "automatic selection (no compute controls)";
        trace.recordFailure(*earlierError);
        logAttemptFailure(*earlierError, Backend::automatic, trace);
        if (!isRecoverable(*earlierError)) giveUp(earlierError, trace);
    } else {
        backends.push_back(Backend::automatic);
    }
    if (offersGPU) backends.push_back(Backend::gpu);
    backends.push_back(Backend::cpu);
    return backends;
}

// Closes the attempt that runBackends has just begun; attempts.back() relies on that entry being
// there.
void markSkipped(Backend backend, RecognitionTrace& trace) {
    if (trace.attemptStartedAt) trace.attemptElapsedMilliseconds(trace.attempts.back(), *trace.attemptStartedAt);
    trace.attempts.back().state = "S";
    logBackendUnavailable(backend, trace);
}

// Returns only for a recoverable error. Recording and logging come first because giveUp leaves by
// exception, and the trace it receives must already hold this failure.
void recordFailure(const ErrorPtr& error, Backend backend, RecognitionTrace& trace) {
    trace.recordFailure(*error);
    logAttemptFailure(*error, backend, trace);
    if (!isRecoverable(*error)) giveUp(error, trace);
}

Observations runBackends(const std::vector<Backend>& backends, ErrorPtr lastError, RecognitionTrace& trace,
                         const BackendAttempt& attempt, const std::stop_token* stopToken) {
    for (Backend backend : backends) {
        // Outside the try, so a cancellation seen here leaves the run directly and is not recorded
        // as a failure of the next backend. The older request passes null and skips this check.
        if (stopToken != nullptr) platform::checkCancellation(*stopToken);
        trace.beginAttempt(backend);
        std::optional<Observations> observations;
        try {
            observations = attempt(backend);
        } catch (...) {
            // Kept across rounds, and a skipped backend does not clear it: if automatic fails
            // recoverably and gpu and cpu are then skipped, the run gives up with automatic's
            // error.
            lastError = platform::currentError();
            recordFailure(lastError, backend, trace);
            continue;
        }
        if (!observations) {
            markSkipped(backend, trace);
            continue;
        }
        trace.finishWithText();
        logBackendRecovered(backend, trace);
        return std::move(*observations);
    }
    // lastError starts out as the earlier error, so RecoveryError is used only when there was none
    // and every backend was skipped.
    giveUp(lastError ? lastError : std::make_shared<RecoveryError>(), trace);
}

std::optional<Observations> performLegacy(std::span<const std::uint8_t> imageData,
                                          const VNRecognizeTextRequest& request, Backend backend,
                                          RecognitionTrace& trace) {
    // The handler's lambda holds its own reference, so the store stays valid for as long as the
    // handler does.
    auto completion = std::make_shared<CompletionError>();
    auto copy = copyLegacyRequest(request, [completion](VNRecognizeTextRequest&, const ErrorPtr& error) {
        completion->store(error);
    });
    // Leaves before markRecognition, since no recognition starts on a skipped backend.
    if (!applyBackend(copy, backend, &trace)) return std::nullopt;
    const platform::vision::VNImageRequestHandler handler(imageData);
    trace.markRecognition();
    try {
        handler.perform(copy);
    } catch (...) {
        // The completion handler's error says more about the request than the perform's.
        const auto performError = platform::currentError();
        const auto reported = completion->error();
        (reported ? reported : performError)->raise();
    }
    // perform can return normally although the handler was given an error, so the stored error is
    // checked before the results are read.
    if (const auto reported = completion->error()) reported->raise();
    // Missing results become an empty list, because nullopt would count as a skipped backend and
    // start the next one.
    return copy.results().value_or(Observations{});
}

std::optional<Observations> performModern(std::span<const std::uint8_t> imageData, const RecognizeTextRequest& request,
                                          Backend backend, RecognitionTrace& trace, const std::stop_token& stopToken) {
    // Each attempt gets a new copy, so devices pinned for gpu do not carry over to cpu or into the
    // caller's request.
    auto copy = copyModernRequest(request);
    if (!applyBackend(copy, backend, &trace)) return std::nullopt;
    trace.markRecognition();
    auto observations = copy.perform(imageData, stopToken);
    // A stop requested while perform was working turns even a finished result into a cancellation.
    platform::checkCancellation(stopToken);
    return observations;
}

}  // namespace

std::vector<platform::vision::VNRecognizedTextObservation> recognizeBackendsOnly(
    std::span<const std::uint8_t> imageData, const VNRecognizeTextRequest& request, const ErrorPtr& earlierError) {
    RecognitionTrace trace(earlierError ? "IL" : "L", legacyConfiguration(request), imageData);
    // applyBackend can pin stages only from version 14 on and would refuse gpu below that, so it
    // is not put on the list there.
    const bool offersGPU = platform::CapabilityProfile::current().isAtLeast(14);
    const auto backends = backendList(earlierError, offersGPU, trace);
    return runBackends(
        backends, earlierError, trace,
        [&](Backend backend) { return performLegacy(imageData, request, backend, trace); }, nullptr);
}

std::vector<RecognizedTextObservation> recognizeBackendsOnly(std::span<const std::uint8_t> imageData,
                                                             const RecognizeTextRequest& request,
                                                             const ErrorPtr& earlierError, std::stop_token stopToken) {
    RecognitionTrace trace(earlierError ? "IM" : "M", modernConfiguration(request), imageData);
    // The newer request offers gpu without a version check; a device plan that cannot be made
    // still skips it.
    const auto backends = backendList(earlierError, true, trace);
    return runBackends(
        backends, earlierError, trace,
        [&](Backend backend) { return performModern(imageData, request, backend, trace, stopToken); }, &stopToken);
}

}  // namespace corvane::TextRecognitionRecovery
