#pragma once

#include "bench/BenchmarkTargets.h"
#include "bench/ImageMeasurement.h"

#include <ostream>
#include <vector>

namespace corvane::bench {

// Per Chinese, Japanese and Korean image (screenLanguage): the folded error rates of our
// two routes (the newer request, what an import reads with, and the image analyzer, what
// a capture in one of these languages reads with first) beside the command line's in its
// automatic layout and with `--psm 6`, and whether a route put a space between two Han
// or kana characters. Nothing when there are no such images.
void printEastAsianReadings(std::ostream& out, const std::vector<ImageMeasurement>& measurements);

// The targets on those images, each judged for both routes: no space between two Han or
// kana characters; on every image a folded rate at most the command line's best of its two
// layouts; no Korean image ending in "no text" (or failing). Not applicable without such
// images.
std::vector<TargetVerdict> evaluateEastAsianTargets(const std::vector<ImageMeasurement>& measurements);

}  // namespace corvane::bench
