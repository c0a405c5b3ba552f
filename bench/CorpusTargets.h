#pragma once

#include "bench/BenchmarkTargets.h"

#include <vector>

namespace corvane::bench {

// The targets on screens of real programs, each judged for both request kinds:
// - on every kind of screen, a folded character error rate below the command line's (or
//   both nothing wrong);
// - over all images, a folded rate of at most half the command line's;
// - no quote, bullet, dash or bracket line missed more often than by the command line,
//   over all images and on each kind of screen;
// - on every image, a warm reading of at most 0.3 of the command line's time;
// then those of evaluateTerminalAndCutTargets.
std::vector<TargetVerdict> evaluateCorpusTargets(const std::vector<ImageMeasurement>& measurements);

}  // namespace corvane::bench
