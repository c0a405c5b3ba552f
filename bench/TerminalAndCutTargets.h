#pragma once

#include "bench/BenchmarkTargets.h"
#include "bench/ImageMeasurement.h"

#include <vector>

namespace corvane::bench {

// Whether the command line's reading in a single block (`--psm 6`) is measured too: on
// terminals (`xterm`, `columns`), where it keeps columns its automatic layout loses.
bool readsAsSingleBlockToo(const std::string& imageName);

// The targets on terminals and on lines cut by the area's edge, each judged for both
// request kinds:
// - on every terminal image, no word of the expected text missing that the command line
//   reads (automatic layout or single block), and a folded character error rate below
//   the better of the two;
// - on every image of a cut line (`cut-top-…`, `cut-bottom-…`), no word read that is
//   neither in the expected text nor in the reading of the uncut page of the same theme
//   (`cut-none-light`, whose lines the cut ones are: a whole line's word misread on both is
//   no invention of the cut), and no more folded errors than on the uncut page.
// Targets without images of their kind are left out.
std::vector<TargetVerdict> evaluateTerminalAndCutTargets(const std::vector<ImageMeasurement>& measurements);

}  // namespace corvane::bench
