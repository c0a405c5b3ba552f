/*
 * Runs recognition over a list of models and compute backends until an attempt finds lines. Both
 * recognizeWith overloads build a trace, choose the models and pass a lambda to runAttempts, which
 * drives the loop through runOne. An attempt ends as an error, a skip or a list of lines; the
 * matching record function updates the trace and the RunState and tells the loop where to go next.
 * An error that isn't recoverable leaves the loop through giveUp, and makeResult labels a run that
 * came to an answer.
 */
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"

#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/GivingUp.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNError.h"

#include <utility>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::ErrorPtr;
using platform::vision::RecognitionLevel;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;

const char* flag(bool value) { return value ? "true" : "false"; }

std::string legacyConfiguration(const VNRecognizeTextRequest& request, const std::string& preferredLanguage,
                                const std::string& context) {
    // Custom words appear in the record as a count, so their text stays out of it.
    return "Preferred language: " + preferredLanguage + "\n" + context +
           "\ncorrection: " + flag(request.usesLanguageCorrection) +
           "; customWordCount: " + std::to_string(request.customWords.size());
}

std::string modernConfiguration(const RecognizeTextRequest& request, const std::string& preferredLanguage,
                                const std::string& context) {
    return "Preferred language: " + preferredLanguage + "\n" + context +
           "\nautoLanguage: " + flag(request.automaticallyDetectsLanguage) +
           "; correction: " + flag(request.usesLanguageCorrection) +
           "; customWordCount: " + std::to_string(request.customWords.size());
}

// Has no revision check, unlike modelList: an accurate request gets four models, any other gets
// three.
std::vector<Model> modernModelList(bool isAccurate) {
    std::vector<Model> models{Model::primary};
    if (isAccurate) models.push_back(Model::fast);
    models.push_back(Model::revision2Accurate);
    models.push_back(Model::revision2Fast);
    return models;
}

std::vector<std::string> minimalIdentifiers(const RecognizeTextRequest& request) {
    std::vector<std::string> identifiers;
    for (const auto& language : request.recognitionLanguages) identifiers.push_back(language.minimalIdentifier());
    return identifiers;
}

// With a GPU on offer and a prior error, `primary` gets gpu and cpu, while each later model still
// gets automatic, gpu and cpu.
std::vector<Backend> backendList(Model model, bool offersGPU, bool hasPriorError) {
    std::vector<Backend> backends;
    // After a failed reading, the system's own choice of hardware has just failed once.
    if (!(hasPriorError && model == Model::primary)) backends.push_back(Backend::automatic);
    if (offersGPU) backends.push_back(Backend::gpu);
    backends.push_back(Backend::cpu);
    return backends;
}

// What the loop does after one attempt.
enum class Next { finish, nextBackend, nextModel };

// What the attempts of one run leave behind for the end of the loop, where an empty result takes
// precedence over a recoverable error.
struct RunState {
    ErrorPtr lastRecoverableError;
    bool hasEmptyResult = false;
    std::vector<Line> lines;
};

// Enters the earlier failure as the trace's first attempt. A success after it therefore makes at
// least two entries, and makeResult reports "recovered" even when the loop's first try works.
void recordPriorError(const ErrorPtr& priorError, RecognitionTrace& trace, RunState& state) {
    trace.beginAttempt(Backend::automatic);
    trace.attempts.back().api = "VisionKit";
    trace.attempts.back().selectedDevices = "automatic selection (no compute controls)";
    trace.markRecognition();
    trace.recordFailure(*priorError);
    if (!isRecoverable(*priorError)) giveUp(priorError, trace);
    state.lastRecoverableError = priorError;
}

Next recordError(const ErrorPtr& error, RecognitionTrace& trace, RunState& state) {
    // Recorded before the recoverability test, so that the trace giveUp receives already holds
    // this error.
    trace.recordFailure(*error);
    if (!isRecoverable(*error)) giveUp(error, trace);
    state.lastRecoverableError = error;
    return Next::nextBackend;
}

Next recordSkip(RecognitionTrace& trace) {
    auto& attempt = trace.attempts.back();
    if (trace.attemptStartedAt) trace.attemptElapsedMilliseconds(attempt, *trace.attemptStartedAt);
    attempt.state = "S";
    // The attempt function sets skipsModel on its trace entry when the model's other backends are
    // pointless too. A skip leaves lastRecoverableError as it was.
    return attempt.skipsModel ? Next::nextModel : Next::nextBackend;
}

Next recordLines(std::vector<Line> lines, RecognitionTrace& trace, RunState& state) {
    trace.attempts.back().resultCount = static_cast<int>(lines.size());
    if (lines.empty()) {
        trace.finishWithoutText();
        state.hasEmptyResult = true;
        // An empty reading counts as this model's answer, so its remaining backends aren't tried.
        return Next::nextModel;
    }
    trace.finishWithText();
    state.lines = std::move(lines);
    return Next::finish;
}

Next runOne(Model model, Backend backend, RecognitionTrace& trace,
            const std::function<AttemptLines(Model, Backend)>& attempt, const std::stop_token& stopToken,
            RunState& state) {
    // Checked before beginAttempt and outside the try, so a cancelled run adds no entry for an
    // attempt that never started, and the cancellation passes straight to the caller.
    platform::checkCancellation(stopToken);
    trace.beginAttempt(backend);
    AttemptLines lines;
    try {
        lines = attempt(model, backend);
        // Lines that arrive after the task was cancelled are dropped: the caller has gone.
        if (lines) platform::checkCancellation(stopToken);
    } catch (...) {
        return recordError(platform::currentError(), trace, state);
    }
    // No value means the attempt was skipped; an empty list means that it ran and found nothing.
    // The two must stay apart, since only the second sets hasEmptyResult.
    if (!lines) return recordSkip(trace);
    return recordLines(std::move(*lines), trace, state);
}

}  // namespace

// An accurate request at revision 3 gets four models; at revision 2 it gets `primary` and `fast`
// only.
std::vector<Model> modelList(bool isAccurate, int revision) {
    std::vector<Model> models{Model::primary};
    if (isAccurate) models.push_back(Model::fast);
    if (revision >= platform::vision::VNRecognizeTextRequestRevision3) {
        models.push_back(Model::revision2Accurate);
        models.push_back(Model::revision2Fast);
    }
    return models;
}

std::vector<Line> runAttempts(const std::vector<Model>& models, bool offersGPU, const ErrorPtr& priorError,
                              RecognitionTrace& trace, const std::function<AttemptLines(Model, Backend)>& attempt,
                              const std::stop_token& stopToken) {
    RunState state;
    if (priorError) recordPriorError(priorError, trace, state);
    for (Model model : models) {
        // Four models with a GPU on offer allow at most 12 attempts, or 11 after a prior error,
        // because `primary` then loses its automatic one.
        for (Backend backend : backendList(model, offersGPU, priorError != nullptr)) {
            const Next next = runOne(model, backend, trace, attempt, stopToken, state);
            if (next == Next::finish) return std::move(state.lines);
            if (next == Next::nextModel) break;
        }
    }
    // One empty reading is enough to end without an error, even if other models failed before or
    // after it.
    if (state.hasEmptyResult) return {};
    giveUp(state.lastRecoverableError ? state.lastRecoverableError
                                      : platform::vision::makeVNError(platform::vision::VNErrorOperationFailed),
           trace);
}

Result makeResult(std::vector<Line> lines, const RecognitionTrace& trace) {
    // With a null error the record starts with category "00" and outcome "failed"; each branch
    // below replaces the outcome.
    Result result{std::move(lines), trace.makeDiagnostics(nullptr)};
    if (result.lines.empty()) {
        // Tested first, so a run without lines is "no text" however many attempts it took.
        result.diagnostics.outcome = "no text";
    } else if (trace.attempts.size() < 2) {
        // Skipped attempts count as entries too: one skip followed by a success is "recovered".
        result.diagnostics.outcome = "succeeded";
    } else {
        result.diagnostics.outcome = "recovered";
        logger().notice({"OCR recovered: ", result.diagnostics.report()});
    }
    return result;
}

Result recognizeWith(const LegacyAttempt& attempt, std::span<const std::uint8_t> imageData,
                     const VNRecognizeTextRequest& request, const std::string& preferredLanguage,
                     const std::string& context, const ErrorPtr& priorError, std::stop_token stopToken) {
    // The leading "I" in the route marks a run that follows a failed earlier reading; the last
    // letter tells the older request type from the newer one.
    RecognitionTrace trace(priorError ? "IL" : "L", legacyConfiguration(request, preferredLanguage, context),
                           imageData);
    const auto models = modelList(request.recognitionLevel == RecognitionLevel::accurate, request.revision);
    // Below capability level 14 each model is left with the automatic and CPU backends; the
    // overload for newer requests offers the GPU unconditionally.
    const bool offersGPU = platform::CapabilityProfile::current().isAtLeast(14);
    auto lines = runAttempts(
        models, offersGPU, priorError, trace,
        [&](Model model, Backend backend) {
            // The captures by reference hold because runAttempts calls this lambda only while it
            // runs itself, when the trace and the arguments are still alive.
            return attempt(model, backend, request, trace, preferredLanguage, imageData, stopToken);
        },
        stopToken);
    return makeResult(std::move(lines), trace);
}

Result recognizeWith(const ModernAttempt& attempt, std::span<const std::uint8_t> imageData,
                     const RecognizeTextRequest& request, const std::string& preferredLanguage,
                     const std::string& context, const ErrorPtr& priorError, std::stop_token stopToken) {
    RecognitionTrace trace(priorError ? "IM" : "M", modernConfiguration(request, preferredLanguage, context),
                           imageData);
    const auto models = modernModelList(request.recognitionLevel == RecognitionLevel::accurate);
    const auto requestedLanguages = minimalIdentifiers(request);
    auto lines = runAttempts(
        models, true, priorError, trace,
        [&](Model model, Backend backend) {
            return attempt(model, backend, request, trace, requestedLanguages, preferredLanguage, imageData, stopToken);
        },
        stopToken);
    return makeResult(std::move(lines), trace);
}

}  // namespace corvane::TextRecognitionRecovery
