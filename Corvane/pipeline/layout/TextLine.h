#pragma once

#include "Corvane/pipeline/layout/RectGeometry.h"

#include <string>

namespace corvane::pipeline {

// One line of the layout: a single fragment, or the fragments of one row joined by spaces.
struct TextLine {
    Rect boundingBox;
    std::string text;

    bool operator==(const TextLine&) const = default;
};

}  // namespace corvane::pipeline
