#pragma once

#include "Corvane/pipeline/layout/TextAnalyzerObservation.h"

#include <vector>

namespace corvane::pipeline {

// Puts fragments into reading order: first left to right by their left edge, then top to
// bottom, where a later fragment moves before an earlier one when it starts higher and its
// own vertical extent does not reach the earlier one's middle (then the two count as one
// row and keep their left-to-right order). Both passes use stableSort, whose exact
// comparisons decide where this non-transitive order is ambiguous.
void sortIntoReadingOrder(std::vector<TextAnalyzerObservation>& observations);

// The second pass's comparator; `later` is the fragment that stands later in the array.
bool readsBefore(const TextAnalyzerObservation& later, const TextAnalyzerObservation& earlier);

}  // namespace corvane::pipeline
