#pragma once

#include "platform/vision/NormalizedRect.h"

#include <string>

namespace corvane::TextRecognitionRecovery {

// One recognized line: the top candidate's text, untrimmed, and where the line stands in
// the image (fractions of the image, origin at the bottom left).
struct Line {
    std::string text;
    platform::vision::NormalizedRect boundingBox;

    bool operator==(const Line&) const = default;
};

}  // namespace corvane::TextRecognitionRecovery
