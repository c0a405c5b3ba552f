/*
 * Writes the diagnostics records of readings made through VisionKit. visionKitDiagnostics builds a
 * one-attempt record from a short-lived trace. recordFallbackAttempt instead extends the record of
 * a Vision failure with the VisionKit attempt that followed, then either returns it as recovered
 * or throws it inside a RecognitionFailure.
 */
#include "TextRecognitionSupport/recovery/VisionKitDiagnostics.h"

#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

namespace corvane::TextRecognitionRecovery {
namespace {

// Sets by hand the fields that a trace would fill in; the state and errors are left to
// applyOutcome.
RecognitionDiagnostics::Attempt fallbackAttempt(const std::string& api, std::int64_t elapsedMilliseconds) {
    RecognitionDiagnostics::Attempt attempt;
    attempt.backend = std::string(rawValue(Backend::automatic));
    attempt.api = api;
    attempt.elapsedMilliseconds = elapsedMilliseconds;
    attempt.phase = "recognition";
    attempt.selectedDevices = "automatic selection (no compute controls)";
    return attempt;
}

// Fills in the attempt's ending; true when text was found.
bool applyOutcome(RecognitionDiagnostics::Attempt& attempt, const FallbackOutcome& outcome) {
    if (const auto* foundText = std::get_if<bool>(&outcome.value)) {
        attempt.state = *foundText ? "O" : "N";
        return *foundText;
    }
    const auto& error = std::get<platform::ErrorPtr>(outcome.value);
    // A cancelled reading ends silently everywhere else; it must not turn into the
    // failure alert of the Vision error here.
    if (error && isCancellation(*error)) error->raise();
    attempt.state = "E";
    if (error) attempt.errors = RecognitionDiagnostics::errorDetails(*error);
    return false;
}

// The Vision error without its RecognitionFailure wrapper, so a failure never nests.
platform::ErrorPtr unwrapped(const platform::Error& error) {
    if (const auto* failure = dynamic_cast<const RecognitionFailure*>(&error)) return failure->underlying();
    return error.clone();
}

}  // namespace

RecognitionDiagnostics visionKitDiagnostics(std::span<const std::uint8_t> imageData, const std::string& api,
                                            bool hasText, std::int64_t elapsedMilliseconds,
                                            const std::string& configuration, const platform::Clock& clock) {
    RecognitionTrace trace("I", configuration, imageData, clock);
    trace.beginAttempt(Backend::automatic);
    trace.attempts.back().api = api;
    trace.markRecognition();
    trace.finishAttempt(hasText ? "O" : "N");
    // The trace's clock only measured the steps above; the caller timed the analysis.
    trace.attempts.back().elapsedMilliseconds = elapsedMilliseconds;
    // Copies the attempts, so the API name and the elapsed time have to be in the trace by now.
    RecognitionDiagnostics diagnostics = trace.makeDiagnostics(nullptr);
    diagnostics.outcome = hasText ? "succeeded" : "no text";
    return diagnostics;
}

RecognitionDiagnostics recordFallbackAttempt(const platform::Error& visionError, const std::string& api,
                                             std::int64_t elapsedMilliseconds, const FallbackOutcome& outcome) {
    RecognitionDiagnostics record = diagnosticsForError(visionError);
    auto attempt = fallbackAttempt(api, elapsedMilliseconds);
    // A cancelled outcome leaves here as an exception, so neither the failure nor the log entry
    // below is produced.
    const bool foundText = applyOutcome(attempt, outcome);
    // A record with route "M" becomes "M+VK".
    record.route += "+VK";
    record.attempts.push_back(std::move(attempt));
    // Finding no text counts as a failure here, since Vision had already failed. The error thrown
    // carries the Vision error; one from the fallback shows up only in its attempt entry.
    if (!foundText) {
        record.outcome = "failed";
        throw RecognitionFailure(unwrapped(visionError), std::move(record));
    }
    // The final error no longer describes the run, so its category and details are reset; the
    // failed attempts stay listed.
    record.category = "00";
    record.finalErrors.clear();
    record.outcome = "recovered";
    logger().notice({"OCR recovered through ", api, " after Vision failed: ", record.report()});
    return record;
}

}  // namespace corvane::TextRecognitionRecovery
