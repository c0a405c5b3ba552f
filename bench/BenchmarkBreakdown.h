#pragma once

#include "bench/ImageMeasurement.h"

#include <ostream>
#include <vector>

namespace corvane::bench {

// Per image, then per kind of screen and overall: the character error rates exact and with
// white space folded (older request, newer request, command line), the special characters
// missed of those expected, and our readings through the text layout (with line breaks
// against the lines, joined against the running text).
void printImageBreakdown(std::ostream& out, const std::vector<ImageMeasurement>& measurements);
void printKindBreakdown(std::ostream& out, const std::vector<ImageMeasurement>& measurements);

// Per kind of special character over all images: how many were expected, and how many each
// reader did not reproduce exactly.
void printSpecialCharacters(std::ostream& out, const std::vector<ImageMeasurement>& measurements);

// Where our warm reading's time goes, per image (the newer request) and summed over all
// images (both requests): the median milliseconds of each stage of readingStages(), a
// dash where a reading did not trace it, and the whole reading as timed.
void printStageBreakdown(std::ostream& out, const std::vector<ImageMeasurement>& measurements);

}  // namespace corvane::bench
