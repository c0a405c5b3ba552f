/*
 * Reports the capture benchmark's figures and judges them against two time targets. For each case
 * printCaptureReport has printCase write the medians, then folds the verdicts of captureTargets
 * into one answer per target. A missing figure travels as an empty optional from the medians to
 * the printout, where a time shows as "-" and a verdict as "n/a", so it is not mistaken for zero.
 */
#include "bench/CaptureReport.h"

#include "bench/FigureFormatting.h"
#include "bench/Median.h"


namespace corvane::bench {
namespace {

std::string milliseconds(const std::optional<double>& value) { return value ? oneDecimal(*value) : "-"; }

std::string verdict(const std::optional<bool>& met) {
    if (!met) return "n/a";
    return *met ? "met" : "missed";
}

// Text that is already wide enough is returned unchanged, not cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

void row(std::ostream& out, const std::string& label, const std::string& value) {
    // The column of 56 has to hold the longest label: the report's last one has 54 characters,
    // which leaves two spaces before its value.
    out << "  " << padded(label, 56) << value << "\n";
}

// Keeps empty lists away from median and turns them into an absent figure.
std::optional<double> medianOfAll(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    return median(values);
}

std::vector<std::optional<double>> totalsOf(const std::vector<CaptureTimes>& captures) {
    std::vector<std::optional<double>> totals;
    for (const auto& capture : captures) totals.push_back(capture.total);
    return totals;
}

void printCase(std::ostream& out, const CaptureCaseFigures& figures) {
    out << "Case " << figures.name << ": " << figures.width << " x " << figures.height << " px, "
        << figures.expectedCharacters << " characters, " << figures.captures.size() << " captures (medians, ms)\n";
    const auto& stages = captureStages();
    for (std::size_t index = 0; index < stages.size(); ++index) {
        std::vector<std::optional<double>> values;
        for (const auto& capture : figures.captures) {
            // A capture without a trace may hold fewer stages than the table, so the index is
            // checked first. Otherwise the position in captureStages() ties a time to its label.
            values.push_back(index < capture.stages.size() ? capture.stages[index] : std::nullopt);
        }
        // Each stage gets its own median, so the rows need not add up to the total. With 1, 2, 9
        // for one stage and 9, 2, 1 for another, both medians are 2, while the totals 10, 4, 10
        // have the median 10.
        row(out, std::string(stages[index].side) + ": " + std::string(stages[index].name), milliseconds(medianOf(values)));
    }
    const auto targets = captureTargets(figures);
    // This row can show "-" while the targets below still have a verdict, because captureTargets
    // falls back on the times the benchmark saw.
    row(out, "release to clipboard, traced", milliseconds(medianOf(totalsOf(figures.captures))));
    row(out, "release to clipboard, seen by the benchmark", milliseconds(medianOfAll(figures.seenTotals)));
    row(out, "warm engine on the same pixels", milliseconds(targets.warm));
    row(out, "grab | tesseract | xclip", milliseconds(targets.pipeline));
    row(out, "error rate, Corvane", percent(figures.ourErrors.rate()));
    row(out, "error rate, grab | tesseract | xclip", percent(figures.pipelineErrors.rate()));
    row(out, "target: at most warm engine + 30 ms", verdict(targets.withinWarmEngine));
    row(out, "target: at most 0.4 of the pipeline", verdict(targets.withinPipeline));
    for (const auto& note : figures.notes) out << "  note: " << note << "\n";
    out << "\n";
}

}  // namespace

std::optional<double> medianOf(const std::vector<std::optional<double>>& values) {
    std::vector<double> present;
    for (const auto& value : values) {
        if (value) present.push_back(*value);
    }
    return medianOfAll(present);
}

CaptureTargets captureTargets(const CaptureCaseFigures& figures) {
    CaptureTargets targets;
    targets.total = medianOf(totalsOf(figures.captures));
    // The traced total goes first; the benchmark's own view steps in only when no capture has a
    // traced one.
    if (!targets.total) targets.total = medianOfAll(figures.seenTotals);
    targets.warm = medianOfAll(figures.warmReadings);
    targets.pipeline = medianOfAll(figures.pipelineRuns);
    // A warm median of 120 ms allows a total of up to 150 ms, the bound included. If either figure
    // is missing, the verdict stays empty.
    if (targets.total && targets.warm) targets.withinWarmEngine = *targets.total <= *targets.warm + kWarmEngineAllowance;
    // A pipeline median of 500 ms allows 200 ms: a total of 190 meets the target, 210 misses it.
    if (targets.total && targets.pipeline) targets.withinPipeline = *targets.total <= kPipelineShare * *targets.pipeline;
    return targets;
}

void printCaptureReport(std::ostream& out, const std::vector<CaptureCaseFigures>& cases) {
    std::optional<bool> allWithinWarm;
    std::optional<bool> allWithinPipeline;
    // A case without a verdict leaves the result as it was, and one miss cannot be undone by later
    // cases. The sequence n/a, met, missed gives empty, true, false; if no case has a verdict, the
    // result stays n/a.
    const auto fold = [](std::optional<bool>& all, const std::optional<bool>& one) {
        if (one) all = all.value_or(true) && *one;
    };
    for (const auto& figures : cases) {
        printCase(out, figures);
        const auto targets = captureTargets(figures);
        fold(allWithinWarm, targets.withinWarmEngine);
        fold(allWithinPipeline, targets.withinPipeline);
    }
    out << "Targets over all cases\n";
    row(out, "release to clipboard <= warm engine + 30 ms", verdict(allWithinWarm));
    row(out, "release to clipboard <= 0.4 x grab | tesseract | xclip", verdict(allWithinPipeline));
}

}  // namespace corvane::bench
