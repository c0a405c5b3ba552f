#pragma once

#include "bench/BenchmarkTargets.h"
#include "bench/ImageMeasurement.h"

#include <ostream>
#include <vector>

namespace corvane::bench {

// One row per image, then the totals overall, below 13 px and from 13 px on: expected
// length, character error rates (older request, newer request, command-line program),
// times in milliseconds and our times over the command-line program's.
void printMeasurementTable(std::ostream& out, const std::vector<ImageMeasurement>& measurements);

// What we read where it went over its error-rate limit or failed, beside the expected text.
void printMisreadings(std::ostream& out, const std::vector<ImageMeasurement>& measurements);

// "met", "missed" or "n/a" before each target, the figures under it.
void printTargets(std::ostream& out, const std::vector<TargetVerdict>& verdicts);

}  // namespace corvane::bench
