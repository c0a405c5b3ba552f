/*
 * Measures two neighbouring lines once, so that the separator rules and the paragraph test read
 * the same heights, gap and edge characters.
 */
#include "Corvane/pipeline/layout/LineBoundary.h"

#include "Corvane/pipeline/layout/GraphemeClusters.h"

namespace corvane::pipeline {

LineBoundary LineBoundary::between(const TextLine& previous, const TextLine& current, double blockWidth) {
    const Rect& before = previous.boundingBox;
    const Rect& after = current.boundingBox;
    LineBoundary boundary;
    boundary.previousHeight = height(before);
    boundary.currentHeight = height(after);
    boundary.minimumHeight = lesser(boundary.currentHeight, boundary.previousHeight);
    boundary.previousWidth = width(before);
    boundary.blockWidth = blockWidth;
    boundary.previousContainsCurrent = contains(before, after);
    // With y pointing upwards, a previous line from 0.80 to 0.85 above one from 0.70 to 0.76 gives
    // 0.80 - 0.76 = 0.04.
    boundary.gap = boundary.previousContainsCurrent ? 0 : minY(before) - maxY(after);
    boundary.previousLastCharacter = GraphemeClusters::lastCharacter(previous.text);
    boundary.currentFirstCharacter = GraphemeClusters::firstCharacter(current.text);
    return boundary;
}

}  // namespace corvane::pipeline
