/*
 * Joins the stored record of the latest user reading with that of the latest warm-up; a warm-up
 * record alone yields nothing, since the reading's is checked first.
 */
#include "Corvane/pipeline/recovery/DiagnosticsReport.h"

#include "Corvane/pipeline/recovery/WarmUpState.h"

namespace corvane::pipeline::TextRecognition {

std::optional<std::string> diagnosticsReport() {
    const auto& reading = state().lastDiagnostics;
    if (!reading) return std::nullopt;
    std::string report = reading->report();
    if (const auto& warmUp = state().warmUpDiagnostics) {
        report += "\n\nStartup warm-up report:\n";
        report += warmUp->report();
    }
    return report;
}

}  // namespace corvane::pipeline::TextRecognition
