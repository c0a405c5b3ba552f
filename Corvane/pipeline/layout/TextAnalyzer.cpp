/*
 * Turns recognized fragments into lines and then into two texts. The constructor sorts the
 * fragments, merges each row into a line and measures the block, so makeTexts only reads finished
 * state. For each pair of neighbouring lines, makeTexts builds one LineBoundary, from which both
 * texts take their separators. Hyphen markers set while lines are built stay in the texts until
 * the final clean-up resolves them.
 */
#include "Corvane/pipeline/layout/TextAnalyzer.h"

#include "Corvane/pipeline/layout/LineBoundary.h"
#include "Corvane/pipeline/layout/LineEndReplacements.h"
#include "Corvane/pipeline/layout/ReadingOrder.h"
#include "Corvane/pipeline/layout/SeparatorRule.h"
#include "Corvane/pipeline/layout/TextCleanUp.h"

namespace corvane::pipeline {
namespace {

// The current fragment stands on the previous fragment's row when its middle lies within
// the previous fragment's own box (not the growing box of the merged line).
bool continuesRow(const TextAnalyzerObservation& previous, const TextAnalyzerObservation& current) {
    const double middle = midY(current.boundingBox);
    return minY(previous.boundingBox) <= middle && middle <= maxY(previous.boundingBox);
}

Rect mergedBox(const Rect& line, const Rect& fragment) {
    const double bottom = lesser(minY(line), minY(fragment));
    const double top = greater(maxY(line), maxY(fragment));
    // The right edge comes from the fragment, relying on left-to-right order: a line from 0.1 to
    // 0.4 and a fragment from 0.5 to 0.9 give x 0.1 and width 0.8.
    return {minX(line), bottom, maxX(fragment) - minX(line), top - bottom};
}

// A gap of more than 2.4 previous line heights opens a paragraph in the line-break text.
std::string_view lineBreakBetween(const LineBoundary& boundary) {
    // For a previous height of 0.02 the limit is 0.048, so a gap of 0.04 gives one break and 0.05
    // two. A NaN gap fails the comparison and also gives two.
    return boundary.gap <= boundary.previousHeight * 2.4 ? "\n" : "\n\n";
}

}  // namespace

TextAnalyzer TextAnalyzer::fromLines(const std::vector<TextRecognitionRecovery::Line>& lines) {
    std::vector<TextAnalyzerObservation> observations;
    observations.reserve(lines.size());
    for (const auto& line : lines) observations.push_back({line.boundingBox, line.text});
    return TextAnalyzer(std::move(observations));
}

TextAnalyzer::TextAnalyzer(std::vector<TextAnalyzerObservation> observations)
    : observations_(std::move(observations)) {
    sortIntoReadingOrder(observations_);
    buildLines();
}

void TextAnalyzer::buildLines() {
    const TextAnalyzerObservation* previous = nullptr;
    for (const auto& observation : observations_) {
        addLine(previous, observation);
        // The pointer stays valid because nothing changes observations_ during the loop.
        previous = &observation;
    }
    // Runs after all merging, since a line's box can change with each fragment added to it.
    for (const auto& line : textBlock_.textLines) extendBlock(line);
}

void TextAnalyzer::addLine(const TextAnalyzerObservation* previous, const TextAnalyzerObservation& current) {
    std::string text = cleanedLineEnd(current.text);
    auto& lines = textBlock_.textLines;
    if (previous == nullptr || lines.empty() || !continuesRow(*previous, current)) {
        lines.push_back({current.boundingBox, std::move(text)});
        return;
    }
    TextLine& last = lines.back();
    last.boundingBox = mergedBox(last.boundingBox, current.boundingBox);
    // The space also completes a marker left by the line so far: "exam-" and "ple" in one row end
    // up as "example" after the clean-up.
    last.text.append(" ").append(text);
}

void TextAnalyzer::extendBlock(const TextLine& line) {
    textBlock_.minX = lesser(textBlock_.minX, minX(line.boundingBox));
    textBlock_.minY = lesser(textBlock_.minY, minY(line.boundingBox));
    textBlock_.maxX = greater(textBlock_.maxX, maxX(line.boundingBox));
    textBlock_.maxY = greater(textBlock_.maxY, maxY(line.boundingBox));
}

TextAnalyzer::Texts TextAnalyzer::makeTexts() const {
    const auto& lines = textBlock_.textLines;
    // Without lines both texts are empty, and front() below needs at least one line.
    if (lines.empty()) return {};
    std::string withLineBreaks = lines.front().text;
    std::string joined = lines.front().text;
    const double blockWidth = width(textBlock_.rect());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto boundary = LineBoundary::between(lines[i - 1], lines[i], blockWidth);
        joined.append(separatorText(decideSeparator(boundary, faultRange_).separator, boundary)).append(lines[i].text);
        withLineBreaks.append(lineBreakBetween(boundary)).append(lines[i].text);
    }
    return {cleanedUpText(withLineBreaks), cleanedUpText(joined)};
}

}  // namespace corvane::pipeline
