/*
 * Renders a diagnostics record as lines of plain text. report gathers them in one list: the header
 * from the record and the facts about the app and system, then a block for each attempt in list
 * order, then the closing lines, and joins them at the end. Absent optional values in the fixed
 * lines are written as "unknown" instead of being left out, so those lines keep their place. The
 * skip reason, the errors and the successful path are the parts that come and go with the record.
 */
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include "TextRecognitionSupport/recovery/ReportFacts.h"
#include "platform/foundation/ISO8601Date.h"

#include <algorithm>

namespace corvane {
namespace {

using Attempt = RecognitionDiagnostics::Attempt;
using Lines = std::vector<std::string>;

// The report always names this architecture, whatever the build machine.
constexpr const char* kArchitecture = "x86_64";

// A promise about everything printed above it: a field added to the report must keep to it, as
// logFailure also writes the whole text to the log.
constexpr const char* kPrivacyNotice =
    "No images, recognized text, custom words, file paths, raw error messages, hardware serial numbers, or "
    "display identifiers are included.";

// Merges several lambdas into one callable for std::visit, with one operator() for each type they
// take.
template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

std::string text(const std::string& value) { return value; }
// Without this overload a bool would go to the template below, and std::to_string would print 1 or
// 0.
std::string text(bool value) { return value ? "true" : "false"; }
template <class Number>
std::string text(Number value) {
    return std::to_string(value);
}

// An empty optional and a zero stay apart: a textBlocks count of 0 prints "0", while a missing one
// prints "unknown".
template <class T>
std::string textOrUnknown(const std::optional<T>& value) {
    return value ? text(*value) : "unknown";
}

// The separator goes only between values, so "en" and "fr" give "en,fr", and an empty list gives
// an empty text.
std::string joined(const std::vector<std::string>& values, const std::string& separator) {
    std::string result;
    for (std::size_t i = 0; i < values.size(); ++i) result += (i == 0 ? "" : separator) + values[i];
    return result;
}

// A state missing from the table is printed as "unknown" rather than as its raw code.
std::string label(const std::string& state) {
    const auto& labels = RecognitionDiagnostics::stateLabels();
    auto found = labels.find(state);
    return found == labels.end() ? "unknown" : found->second;
}

Lines headerLines(const RecognitionDiagnostics& record, const ReportFacts& facts) {
    // Any outcome but "failed" is worded as a completion.
    const std::string when = record.outcome == "failed" ? "failure" : "completion";
    const auto& hardware = record.hardware;
    return {
        "Corvane OCR diagnostics (format 4)",
        "Outcome: " + record.outcome,
        "Support code: " + record.supportCode(),
        "Incident: " + record.incidentID,
        "Time: " + platform::iso8601String(record.createdAt),
        "App: " + textOrUnknown(facts.shortVersion) + " (" + textOrUnknown(facts.buildVersion) + ")",
        "Bundle: " + textOrUnknown(facts.bundleIdentifier),
        "System: " + facts.systemVersion + ", " + kArchitecture,
        "Chip: " + textOrUnknown(hardware.chip),
        "E5RT cache at " + when + " (com.apple.e5rt.e5bundlecache): " + record.e5rtCache.description(),
        "Displays at " + when + ": online=" + textOrUnknown(hardware.onlineDisplayCount) +
            ", active=" + textOrUnknown(hardware.activeDisplayCount),
        "Route: " + record.route,
        record.configuration,
        "",
    };
}

void appendAttempt(Lines& lines, const Attempt& attempt, std::size_t number) {
    lines.push_back("Attempt " + std::to_string(number) + ": api=" + attempt.api + "; revision=" + attempt.revision +
                    "; level=" + attempt.level);
    lines.push_back("  " + attempt.backend + ": " + label(attempt.state) + "; phase=" + attempt.phase +
                    "; elapsedMs=" + textOrUnknown(attempt.elapsedMilliseconds) +
                    "; textBlocks=" + textOrUnknown(attempt.resultCount));
    lines.push_back("  autoLanguage: " + textOrUnknown(attempt.autoLanguage) +
                    "; correction: " + textOrUnknown(attempt.languageCorrection) +
                    "; customWordCount: " + textOrUnknown(attempt.customWordCount));
    lines.push_back("  Languages: " + joined(attempt.languages, ","));
    lines.push_back("  Supported languages: " + joined(attempt.supportedLanguages, ","));
    lines.push_back("  Omitted languages: " + joined(attempt.omittedLanguages, ","));
    lines.push_back("  Supported devices: " + attempt.supportedDevices);
    lines.push_back("  Selected devices: " + attempt.selectedDevices);
    if (attempt.skipReason) lines.push_back("  Reason: " + *attempt.skipReason);
    for (std::size_t k = 0; k < attempt.errors.size(); ++k) {
        lines.push_back("  Error[" + std::to_string(k) + "]: " + attempt.errors[k].description());
    }
}

void appendClosing(Lines& lines, const RecognitionDiagnostics& record) {
    const auto& attempts = record.attempts;
    // Searches from the back, so if several attempts carry state "O" the last one is named.
    auto success = std::find_if(attempts.rbegin(), attempts.rend(), [](const Attempt& a) { return a.state == "O"; });
    if (success != attempts.rend()) {
        lines.push_back("Successful path: api=" + success->api + "; revision=" + success->revision +
                        "; level=" + success->level + "; backend=" + success->backend);
    }
    lines.emplace_back("Final error:");
    for (const auto& error : record.finalErrors) lines.push_back("  " + error.description());
    if (record.finalErrors.empty()) lines.emplace_back("  none");
    lines.emplace_back(kPrivacyNotice);
}

}  // namespace

std::string RecognitionDiagnostics::ErrorDetails::description() const {
    // Runtime parts are added only when known, each on its own: domain "D" with code 9 alone gives
    // "domain=D, code=9", and with runtime "e5rt" and runtime code 13 the text ", runtime=e5rt,
    // runtimeCode=13" follows.
    std::string result = "domain=" + domain + ", code=" + std::to_string(code);
    if (runtime) result += ", runtime=" + *runtime;
    if (runtimeCode) result += ", runtimeCode=" + std::to_string(*runtimeCode);
    return result;
}

std::string RecognitionDiagnostics::E5RTCache::description() const {
    // There is no catch-all visitor, so a new alternative in value fails to compile until it gets
    // its text here.
    return std::visit(Overloaded{
                          [](const present& state) -> std::string {
                              return state.isEmpty ? "present, empty" : "present, contains items";
                          },
                          [](const inspectionFailed& state) -> std::string {
                              return "unable to inspect; domain=" + state.domain +
                                     ", code=" + std::to_string(state.code);
                          },
                          [](const notFound&) -> std::string { return "not found at expected location"; },
                          [](const bundleIdentifierUnavailable&) -> std::string {
                              return "unable to inspect; bundle identifier unavailable";
                          },
                      },
                      value);
}

std::string RecognitionDiagnostics::report() const { return report(ReportFacts::current()); }

std::string RecognitionDiagnostics::report(const ReportFacts& facts) const {
    Lines lines = headerLines(*this, facts);
    // Attempts are numbered from 1, unlike the errors inside each, which appendAttempt numbers
    // from 0.
    for (std::size_t n = 0; n < attempts.size(); ++n) appendAttempt(lines, attempts[n], n + 1);
    appendClosing(lines, *this);
    return joined(lines, "\n");
}

}  // namespace corvane
