#pragma once

#include "bench/BenchmarkTargets.h"
#include "bench/CodeMeasurement.h"

#include <vector>

namespace corvane::bench {

// The code benchmark's targets:
// - every payload zbarimg reads right on an image, we read right on it too;
// - on the images that must be read in full (inverted codes of a dark theme, screenshots
//   under fractional scaling: see mustReadEveryPayload), we read every payload, whatever
//   zbarimg reads. Not applicable when there are no such images.
std::vector<TargetVerdict> evaluateCodeTargets(const std::vector<CodeMeasurement>& measurements);

// Met when no target is missed.
bool allTargetsMet(const std::vector<TargetVerdict>& verdicts);

}  // namespace corvane::bench
