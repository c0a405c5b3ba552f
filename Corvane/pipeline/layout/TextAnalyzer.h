#pragma once

#include "Corvane/pipeline/layout/ClosedRange.h"
#include "Corvane/pipeline/layout/TextAnalyzerObservation.h"
#include "Corvane/pipeline/layout/TextBlock.h"
#include "TextRecognitionSupport/recovery/Line.h"

#include <string>
#include <utility>
#include <vector>

namespace corvane::pipeline {

// The text layout of one reading: puts the recognized fragments into reading order, merges
// the fragments of a row into one line, and writes two texts, one that keeps every line
// break and paragraph gap and one in which lines run on where the separator rules say so.
// A pure computation on values; any thread may use an analyzer of its own.
class TextAnalyzer {
public:
    struct Texts {
        std::string withLineBreaks;
        std::string joined;

        bool operator==(const Texts&) const = default;
    };

    // From the lines of a recognition result, in the recognizer's order.
    static TextAnalyzer fromLines(const std::vector<TextRecognitionRecovery::Line>& lines);

    explicit TextAnalyzer(std::vector<TextAnalyzerObservation> observations);

    // (text with line breaks, joined text). Leaves the analyzer unchanged.
    Texts makeTexts() const;

    // The fragments in reading order, their texts as recognized.
    const std::vector<TextAnalyzerObservation>& observations() const { return observations_; }
    const TextBlock& textBlock() const { return textBlock_; }
    // The accepted height of the previous line in percent of the current line's height.
    ClosedRange faultRange() const { return faultRange_; }

private:
    void buildLines();
    void addLine(const TextAnalyzerObservation* previous, const TextAnalyzerObservation& current);
    void extendBlock(const TextLine& line);

    std::vector<TextAnalyzerObservation> observations_;
    TextBlock textBlock_;
    ClosedRange faultRange_{60, 140};
};

}  // namespace corvane::pipeline
