#pragma once

#include "Corvane/pipeline/layout/TextLine.h"

#include <vector>

namespace corvane::pipeline {

// The lines of one reading in reading order, and how far they reach. The extents start
// inverted (minimum 1, maximum 0) so the first line sets them.
struct TextBlock {
    double minX = 1;
    double maxX = 0;
    double minY = 1;
    double maxY = 0;
    std::vector<TextLine> textLines;

    Rect rect() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

}  // namespace corvane::pipeline
