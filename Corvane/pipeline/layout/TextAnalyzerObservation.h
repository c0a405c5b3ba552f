#pragma once

#include "Corvane/pipeline/layout/RectGeometry.h"

#include <string>

namespace corvane::pipeline {

// One recognized fragment as the layout takes it: its text, untrimmed, and its box in
// fractions of the image (origin bottom left, y upwards).
struct TextAnalyzerObservation {
    Rect boundingBox;
    std::string text;

    bool operator==(const TextAnalyzerObservation&) const = default;
};

}  // namespace corvane::pipeline
