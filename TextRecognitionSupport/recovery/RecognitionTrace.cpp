/*
 * Gathers what happens during a recognition run and turns it into a diagnostics record.
 * beginAttempt appends an entry and starts its timer; the marking, failure and finishing methods
 * then edit the last entry, so they must be called before the next attempt begins. makeDiagnostics
 * copies the entries and leaves the trace unchanged.
 */
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Uuid.h"
#include "platform/vision/ImageProperties.h"

#include <cmath>
#include <limits>

namespace corvane {
namespace {

std::string dimensionsText(const std::optional<std::span<const std::uint8_t>>& imageData) {
    if (!imageData) return "unknown";
    auto size = platform::vision::imagePixelSize(*imageData);
    if (!size) return "unknown";
    return std::to_string(size->width) + "x" + std::to_string(size->height);
}

}  // namespace

RecognitionTrace::RecognitionTrace(std::string routeLetters, const std::string& configurationText,
                                   std::optional<std::span<const std::uint8_t>> imageData,
                                   const platform::Clock& clock)
    : incidentID(platform::makeUUIDString()),
      createdAt(clock.now()),
      route(std::move(routeLetters)),
      configuration(configurationText + "\nImage dimensions: " + dimensionsText(imageData)),
      clock_(clock) {}

void RecognitionTrace::beginAttempt(TextRecognitionRecovery::Backend backend) {
    RecognitionDiagnostics::Attempt attempt;
    attempt.backend = std::string(TextRecognitionRecovery::rawValue(backend));
    attempts.push_back(std::move(attempt));
    // Read last, so the elapsed time counts from the moment the entry is ready; later calls
    // measure against this one value until the next attempt replaces it.
    attemptStartedAt = clock_.systemUptime();
}

void RecognitionTrace::markRecognition() {
    if (attempts.empty()) return;
    attempts.back().state = "E";
    attempts.back().phase = "recognition";
}

void RecognitionTrace::recordFailure(const platform::Error& error) {
    if (attempts.empty()) return;
    if (attemptStartedAt) attemptElapsedMilliseconds(attempts.back(), *attemptStartedAt);
    // The state is left alone: it still tells whether markRecognition had run when the error came,
    // which supportCode uses to tell a configuration failure from a recognition one.
    attempts.back().errors = RecognitionDiagnostics::errorDetails(error);
}

void RecognitionTrace::finishAttempt(const std::string& state) {
    if (attempts.empty()) return;
    if (attemptStartedAt) attemptElapsedMilliseconds(attempts.back(), *attemptStartedAt);
    attempts.back().state = state;
}

void RecognitionTrace::attemptElapsedMilliseconds(RecognitionDiagnostics::Attempt& attempt,
                                                  double startUptime) const {
    // Truncates rather than rounds: 1.2349 seconds gives 1234.
    const double milliseconds = std::trunc((clock_.systemUptime() - startUptime) * 1000.0);
    // As a double this limit rounds up to 2^63, so the >= test below catches each value that the
    // cast could not hold.
    constexpr auto maximum = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    // Written as a negation so that NaN, like a negative or zero span, ends up as 0.
    if (!(milliseconds > 0)) {
        attempt.elapsedMilliseconds = 0;
    } else if (milliseconds >= maximum) {
        attempt.elapsedMilliseconds = std::numeric_limits<std::int64_t>::max();
    } else {
        attempt.elapsedMilliseconds = static_cast<std::int64_t>(milliseconds);
    }
}

RecognitionDiagnostics RecognitionTrace::makeDiagnostics(const platform::Error* error) const {
    RecognitionDiagnostics diagnostics;
    diagnostics.incidentID = incidentID;
    diagnostics.createdAt = createdAt;
    diagnostics.route = route;
    diagnostics.configuration = configuration;
    diagnostics.attempts = attempts;
    if (error != nullptr) {
        // Shifted by one because "00" stands for no error: a failureCategory of 1 becomes "02",
        // the form that supportCode compares against.
        diagnostics.category = "0" + std::to_string(1 + TextRecognitionRecovery::failureCategory(*error));
        diagnostics.finalErrors = RecognitionDiagnostics::errorDetails(*error);
    } else {
        diagnostics.category = "00";
    }
    diagnostics.hardware = RecognitionDiagnostics::currentHardware();
    diagnostics.e5rtCache = RecognitionDiagnostics::inspectE5RTCache(platform::Bundle::mainIdentifier());
    // Callers whose run did not fail overwrite this, as makeResult does.
    diagnostics.outcome = "failed";
    return diagnostics;
}

}  // namespace corvane
