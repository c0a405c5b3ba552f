/*
 * Reduces each observation to its best candidate and its box, leaving out those with nothing to
 * read.
 */
#include "TextRecognitionSupport/recovery/LineExtraction.h"

#include "platform/foundation/Utf8.h"

namespace corvane::TextRecognitionRecovery {

std::vector<Line> extractLines(const std::vector<platform::vision::RecognizedTextObservation>& observations) {
    std::vector<Line> lines;
    for (const auto& observation : observations) {
        const auto candidates = observation.topCandidates(1);
        if (candidates.empty()) continue;
        const std::string& text = candidates.front().string;
        // Trimming only decides whether the line is dropped; the text stored below keeps its outer
        // spaces.
        if (platform::trimWhitespaceAndNewlines(text).empty()) continue;
        lines.push_back({text, observation.boundingBox});
    }
    return lines;
}

}  // namespace corvane::TextRecognitionRecovery
