/*
 * Copies the leading readings of an observation; asking for 5 of 3 candidates gives 3, and 0 gives
 * an empty list.
 */
#include "platform/vision/RecognizedTextObservation.h"

#include <algorithm>
#include <iterator>

namespace platform::vision {

std::vector<RecognizedText> RecognizedTextObservation::topCandidates(std::size_t maxCount) const {
    const auto count = std::min(maxCount, candidates.size());
    return {candidates.begin(), std::next(candidates.begin(), static_cast<std::ptrdiff_t>(count))};
}

}  // namespace platform::vision
