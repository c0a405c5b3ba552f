#pragma once

#include "bench/ImageMeasurement.h"

#include <string>
#include <vector>

namespace corvane::bench {

struct TargetVerdict {
    enum class State { met, missed, notApplicable };
    State state = State::notApplicable;
    std::string target;   // what is asked
    std::string figures;  // what was measured
};

// The benchmark's targets, each judged for both request kinds:
// - on every image below 13 px a character error rate of at most 3 %, and at most 1 % on
//   every image from 13 px on (images of unknown size are left out of both);
// - over all images, a character error rate lower than the command-line program's (or
//   both nothing wrong);
// - on every image, a warm reading faster than the command-line program's;
// then those of evaluateCorpusTargets and evaluateEastAsianTargets.
std::vector<TargetVerdict> evaluateTargets(const std::vector<ImageMeasurement>& measurements);

}  // namespace corvane::bench
