#pragma once

#include "platform/vision/NormalizedRect.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::vision {

// One reading of a piece of text, with the recognizer's confidence from 0 to 1.
struct RecognizedText {
    std::string string;
    float confidence = 0;

    bool operator==(const RecognizedText&) const = default;
};

// A piece of text found in an image (one line, for the text back ends we have): its
// candidate readings, best first, and where it stands.
struct RecognizedTextObservation {
    std::vector<RecognizedText> candidates;
    NormalizedRect boundingBox;
    float confidence = 0;

    // The best `maxCount` candidates (fewer when there are fewer).
    std::vector<RecognizedText> topCandidates(std::size_t maxCount) const;

    bool operator==(const RecognizedTextObservation&) const = default;
};

// The older request's name for the same observation.
using VNRecognizedTextObservation = RecognizedTextObservation;

}  // namespace platform::vision
