/*
 * Turns the texts of one reading into error counts against the image's expected text, charging a
 * failed reading with the whole size of what it should have read.
 */
#include "bench/ReadingScore.h"

namespace corvane::bench {

void scoreReading(ReadingFigures& figures, const BenchmarkImage& image, const ReadingTexts& texts, bool laysOut) {
    const std::string& running = image.joinedText ? *image.joinedText : image.expectedText;
    // Comparing with an empty text makes a failed reading miss each expected special character.
    figures.special = specialCharacterErrors(image.expectedText, figures.failed ? std::string() : texts.text);
    if (figures.failed) {
        figures.errors = CharacterErrors::missed(normalizedText(image.expectedText).size());
        figures.folded = CharacterErrors::missed(foldedText(image.expectedText).size());
        if (laysOut) {
            // Both are measured against the same expected text, so the count can be reused.
            figures.withLineBreaks = figures.errors;
            figures.joined = CharacterErrors::missed(normalizedText(running).size());
        }
        return;
    }
    figures.errors = characterErrors(image.expectedText, texts.text);
    figures.folded = foldedCharacterErrors(image.expectedText, texts.text);
    if (laysOut) {
        // A laid-out text that is absent is scored as an empty one.
        figures.withLineBreaks = characterErrors(image.expectedText, texts.withLineBreaks.value_or(std::string()));
        figures.joined = characterErrors(running, texts.joined.value_or(std::string()));
    }
}

}  // namespace corvane::bench
