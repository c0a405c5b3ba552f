/*
 * Builds small diagnostics values for the recovery tests: error details, attempts, failed records,
 * a date and application facts. The builders fill in only what they are given and leave the other
 * fields at their defaults, so a test sets further fields on the result. The date and the facts
 * are constants, which keeps reports made from them identical on every machine.
 */
#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "TextRecognitionSupport/recovery/ReportFacts.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

using Attempt = RecognitionDiagnostics::Attempt;
using ErrorDetails = RecognitionDiagnostics::ErrorDetails;
using E5RTCache = RecognitionDiagnostics::E5RTCache;

inline ErrorDetails details(std::string domain, std::int64_t code, std::optional<std::string> runtime = std::nullopt,
                            std::optional<std::int64_t> runtimeCode = std::nullopt) {
    // The values are matched to the members by position, so this order must follow the declaration
    // of ErrorDetails. A runtimeCode may be present without a runtime.
    return {std::move(domain), code, std::move(runtime), runtimeCode};
}

// An attempt with only what the support code and the judgements look at.
inline Attempt attempt(std::string backend, std::string state, std::vector<ErrorDetails> errors = {}) {
    Attempt result;
    result.backend = std::move(backend);
    result.state = std::move(state);
    result.errors = std::move(errors);
    return result;
}

// Final errors are stored as given and not derived from the attempts, so a test can place an error
// in one list and leave it out of the other.
inline RecognitionDiagnostics failedRecord(std::string category, std::vector<Attempt> attempts = {},
                                           std::vector<ErrorDetails> finalErrors = {}) {
    RecognitionDiagnostics record;
    record.category = std::move(category);
    record.attempts = std::move(attempts);
    record.finalErrors = std::move(finalErrors);
    record.outcome = "failed";
    return record;
}

// 2024-05-01T09:30:00Z and three quarters of a second: the report keeps whole seconds.
inline platform::Date fixedDate() {
    using namespace std::chrono;
    return sys_days{year{2024} / May / 1} + hours{9} + minutes{30} + milliseconds{750};
}

// The system text is fixed too, since the real one would make stored reports differ between hosts.
inline ReportFacts fixedFacts() {
    return {"1.4.2", "142", "app.corvane.Corvane", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64"};
}

}  // namespace corvane::test
