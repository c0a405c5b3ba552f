/*
 * Sorts fragments in two stable passes, so that neighbours the vertical test leaves alone keep the
 * left-to-right order of the first pass.
 */
#include "Corvane/pipeline/layout/ReadingOrder.h"

#include "Corvane/pipeline/layout/StableSort.h"

namespace corvane::pipeline {

bool readsBefore(const TextAnalyzerObservation& later, const TextAnalyzerObservation& earlier) {
    const Rect& a = later.boundingBox;
    const Rect& b = earlier.boundingBox;
    // A later box from 0.50 to 0.60 passes an earlier one from 0.45 to 0.53, because it misses the
    // middle at 0.49.
    const bool sameRow = minY(a) <= midY(b) && midY(b) <= maxY(a);
    return !sameRow && minY(a) > minY(b);
}

void sortIntoReadingOrder(std::vector<TextAnalyzerObservation>& observations) {
    stableSort(observations, [](const TextAnalyzerObservation& a, const TextAnalyzerObservation& b) {
        return minX(a.boundingBox) < minX(b.boundingBox);
    });
    stableSort(observations, readsBefore);
}

}  // namespace corvane::pipeline
