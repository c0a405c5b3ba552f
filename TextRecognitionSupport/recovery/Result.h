#pragma once

#include "TextRecognitionSupport/recovery/Line.h"
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include <vector>

namespace corvane::TextRecognitionRecovery {

// What one recognition run returns: its lines in the recognizer's order (empty when it
// found no text) and its record, with outcome "succeeded", "recovered" or "no text".
struct Result {
    std::vector<Line> lines;
    RecognitionDiagnostics diagnostics;
};

}  // namespace corvane::TextRecognitionRecovery
