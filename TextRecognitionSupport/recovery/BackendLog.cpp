/*
 * Writes the log lines for failed, recovered and skipped backend attempts. Each line carries the
 * trace's incident ID, which ties the lines of one run together. Phase and skip reason come from
 * the trace's last attempt, so a caller must log before it begins the next one.
 */
#include "TextRecognitionSupport/recovery/BackendLog.h"

#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/ReportFacts.h"

#include <string>

namespace corvane::TextRecognitionRecovery {
namespace {

// Calling back() on an empty vector is undefined, hence the check.
std::string lastPhase(const RecognitionTrace& trace) {
    return trace.attempts.empty() ? std::string("unknown") : trace.attempts.back().phase;
}

}  // namespace

void logAttemptFailure(const platform::Error& error, Backend backend, const RecognitionTrace& trace) {
    const auto facts = ReportFacts::current();
    const std::string detail = error.debugDescription();
    // The zero is a fixed prefix and the category is shifted by one: category 2 gives "03".
    logger().error({"OCR attempt failed: supportCode=", "0" + std::to_string(1 + failureCategory(error)),
                    ", incident=", trace.incidentID, ", route=", trace.route, ", phase=", lastPhase(trace),
                    ", backend=", std::string(rawValue(backend)), ", os=", facts.systemVersion,
                    ", build=", facts.buildVersion.value_or("unknown"), ", domain=", error.domain(),
                    ", code=", std::to_string(error.code()),
                    ", computeSignature=", mentionsComputeRuntime(detail) ? "true" : "false",
                    ", detail=", platform::privateValue(detail)});
}

void logBackendRecovered(Backend backend, const RecognitionTrace& trace) {
    // Success on the automatic backend is the normal path, not a recovery.
    if (backend == Backend::automatic) return;
    logger().notice({"OCR recovered using ", std::string(rawValue(backend)), ", incident=", trace.incidentID});
}

void logBackendUnavailable(Backend backend, const RecognitionTrace& trace) {
    std::string reason = "unavailable";
    // Without a recorded attempt or reason, the line keeps "unavailable".
    if (!trace.attempts.empty() && trace.attempts.back().skipReason) reason = *trace.attempts.back().skipReason;
    logger().notice({"OCR backend unavailable: ", std::string(rawValue(backend)), ", incident=", trace.incidentID,
                     ", reason=", reason});
}

}  // namespace corvane::TextRecognitionRecovery
