#pragma once

#include "bench/BenchmarkTargets.h"
#include "bench/CodeMeasurement.h"

#include <ostream>
#include <vector>

namespace corvane::bench {

// A row's figures: the payloads expected, codes found and payloads right by each reader,
// the times and ours over zbarimg's.
struct CodeRowFigures {
    PayloadTally ours;
    PayloadTally zbar;
    double oursMilliseconds = 0;
    double zbarMilliseconds = 0;

    double timeRatio() const;
    CodeRowFigures& operator+=(const CodeRowFigures& other);
};

CodeRowFigures rowFigures(const CodeMeasurement& measurement);

// One row per image, then the totals overall and over the inverted and scaled images.
void printCodeTable(std::ostream& out, const std::vector<CodeMeasurement>& measurements);

// A line for each image a reader did not read exactly: the payloads it missed (long ones
// cut short) and the ones it reported that were not expected (in full).
void printCodeMisreadings(std::ostream& out, const std::vector<CodeMeasurement>& measurements);

// "met", "missed" or "n/a" before each target, the figures under it, and the verdict over
// all of them.
void printCodeTargets(std::ostream& out, const std::vector<TargetVerdict>& verdicts);

}  // namespace corvane::bench
