#pragma once

#include "TextRecognitionSupport/recovery/Line.h"
#include "platform/vision/RecognizedTextObservation.h"

#include <vector>

namespace corvane::TextRecognitionRecovery {

// The lines of a request's observations (older and newer requests report the same kind),
// in the recognizer's order: each observation's top candidate, untrimmed, with its
// bounding box. Observations without a candidate, or whose candidate is only white space
// and line breaks, give no line.
std::vector<Line> extractLines(const std::vector<platform::vision::RecognizedTextObservation>& observations);

}  // namespace corvane::TextRecognitionRecovery
