/*
 * Judges our readers on terminal images and on images with a cut line, by word counts and folded
 * character errors against a reference. For terminals the reference is the command line's reading,
 * for cut lines the same reader's reading of the uncut page. The entry point sorts the
 * measurements into the two groups by image name and hands each group that is not empty to its own
 * judge, which returns two verdicts. A verdict starts as met, gathers one clause of figures per
 * reader and turns to missed once a single image fails for a single reader.
 */
#include "bench/TerminalAndCutTargets.h"

#include "bench/FigureFormatting.h"
#include "bench/ReadingTotals.h"
#include "bench/ScreenKind.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace corvane::bench {
namespace {

using State = TargetVerdict::State;
using Measurements = std::vector<ImageMeasurement>;
using WordCounts = std::map<std::string, std::size_t>;

bool terminal(const std::string& name) {
    const auto kind = screenKind(name);
    return kind == "xterm" || kind == "columns";
}

// The uncut pages carry "-none-" in their names and serve as the reference, so they are not judged
// themselves.
bool cutLine(const std::string& name) {
    return screenKind(name) == "cut" && name.find("-none-") == std::string::npos;
}

// Splits at white space alone, so case and punctuation tell words apart: "end" and "end." are
// counted separately.
WordCounts wordsOf(const std::string& text) {
    WordCounts counts;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) ++counts[word];
    return counts;
}

std::size_t countOf(const WordCounts& counts, const std::string& word) {
    const auto found = counts.find(word);
    return found == counts.end() ? 0 : found->second;
}

// The expected words the command line reads (in either layout) and `ours` does not.
std::vector<std::string> wordsDropped(const ImageMeasurement& measurement, const ReadingFigures& ours) {
    const auto read = wordsOf(ours.text);
    const auto command = wordsOf(measurement.command.text);
    // Without a single-block reading these counts are empty, and the automatic layout alone sets
    // the bar.
    const auto block = wordsOf(measurement.commandSingleBlock ? measurement.commandSingleBlock->text : std::string());
    std::vector<std::string> dropped;
    for (const auto& [word, expected] : wordsOf(measurement.expectedText)) {
        // The better layout sets the bar for each word, capped at the expected count. With 3
        // expected, 1 read automatically and 2 as a block, 2 are wanted: reading 2 passes, reading
        // 1 drops the word. A word neither layout reads wants 0 and cannot count as dropped.
        const std::size_t wanted = std::min(expected, std::max(countOf(command, word), countOf(block, word)));
        if (countOf(read, word) < wanted) dropped.push_back(word);
    }
    return dropped;
}

// Words read that are neither in the expected text nor in the same reader's reading of
// the uncut page: made of the cut line, not a whole line's word misread on both.
std::vector<std::string> wordsInvented(const ImageMeasurement& measurement, const ReadingFigures& ours,
                                       const ReadingFigures* uncut) {
    const auto expected = wordsOf(measurement.expectedText);
    // With no uncut page the counts are empty, so the expected text alone decides what is
    // invented.
    const auto whole = wordsOf(uncut ? uncut->text : std::string());
    std::vector<std::string> invented;
    for (const auto& [word, count] : wordsOf(ours.text)) {
        // The larger count is the allowance, not the sum: a word expected once but read twice on
        // the uncut page is invented only from the third reading on.
        if (std::max(countOf(expected, word), countOf(whole, word)) < count) invented.push_back(word);
    }
    return invented;
}

// Seven items with the default limit give the first six and then " ...", which keeps the figures
// to a readable length.
std::string listed(const std::vector<std::string>& items, std::size_t most = 6) {
    std::string text;
    for (std::size_t index = 0; index < items.size() && index < most; ++index) {
        text += (text.empty() ? "" : " ") + items[index];
    }
    return items.size() > most ? text + " ..." : text;
}

double betterCommandRate(const ImageMeasurement& measurement) {
    const double automatic = measurement.command.folded.rate();
    return measurement.commandSingleBlock ? std::min(automatic, measurement.commandSingleBlock->folded.rate()) : automatic;
}

std::vector<TargetVerdict> terminalVerdicts(const Measurements& terminals) {
    TargetVerdict words{State::met, "terminals: no word dropped that the CLI reads (automatic or --psm 6)", ""};
    TargetVerdict rate{State::met, "terminals: folded error below the CLI's better of automatic and --psm 6", ""};
    for (Reader reader : kOurReaders) {
        std::vector<std::string> dropping;
        std::vector<std::string> above;
        for (const auto& m : terminals) {
            const auto& ours = figuresOf(m, reader);
            const auto dropped = wordsDropped(m, ours);
            if (!dropped.empty()) dropping.push_back(m.name + " [" + listed(dropped) + "]");
            const double best = betterCommandRate(m);
            // A tie fails, except at zero errors on both sides, because no rate can be below a
            // perfect one.
            if (!(ours.folded.rate() < best || (ours.folded.errors == 0 && best == 0))) {
                above.push_back(m.name + " " + percent(ours.folded.rate()) + " vs " + percent(best));
            }
        }
        const auto count = " of " + std::to_string(terminals.size()) + " images";
        words.figures += (words.figures.empty() ? "" : "; ") + readerName(reader) + " drops words on " +
                         std::to_string(dropping.size()) + count + (dropping.empty() ? "" : ": " + listed(dropping, 4));
        rate.figures += (rate.figures.empty() ? "" : "; ") + readerName(reader) + " not below on " +
                        std::to_string(above.size()) + count + (above.empty() ? "" : ": " + listed(above, 4));
        if (!dropping.empty()) words.state = State::missed;
        if (!above.empty()) rate.state = State::missed;
    }
    return {words, rate};
}

// The pointer leads into `measurements`, so it is valid only as long as that vector is left
// unchanged; null means the page was not measured.
const ImageMeasurement* uncutPage(const Measurements& measurements, const std::string& cutName) {
    // The theme is what follows the last hyphen: "cut-top-light" gives "light", and the page
    // looked for is "cut-none-light".
    const auto theme = cutName.substr(cutName.rfind('-') + 1);
    for (const auto& m : measurements) {
        if (m.name == "cut-none-" + theme) return &m;
    }
    return nullptr;
}

// Takes the full list beside the cut images, because the uncut pages are left out of `cut`.
std::vector<TargetVerdict> cutLineVerdicts(const Measurements& measurements, const Measurements& cut) {
    TargetVerdict words{State::met, "cut lines: no word read that is not in the expected text", ""};
    TargetVerdict whole{State::met, "cut lines: the whole lines read with no more errors than on the uncut page",
                        ""};
    for (Reader reader : kOurReaders) {
        std::vector<std::string> inventing;
        std::vector<std::string> worse;
        for (const auto& m : cut) {
            const auto& ours = figuresOf(m, reader);
            const auto* uncut = uncutPage(measurements, m.name);
            const auto invented = wordsInvented(m, ours, uncut ? &figuresOf(*uncut, reader) : nullptr);
            if (!invented.empty()) inventing.push_back(m.name + " [" + listed(invented) + "]");
            // The uncut page holds one line more, which may hold errors of its own.
            if (uncut == nullptr) {
                // Nothing to compare with counts as worse, so a run that lacks the reference page
                // cannot meet the target.
                worse.push_back(m.name + " (no uncut page)");
            } else if (ours.folded.errors > figuresOf(*uncut, reader).folded.errors) {
                // Counts are compared here and not rates, since the two pages differ in length.
                worse.push_back(m.name + " " + std::to_string(ours.folded.errors) + " vs " +
                                std::to_string(figuresOf(*uncut, reader).folded.errors) + " errors");
            }
        }
        const auto count = " of " + std::to_string(cut.size()) + " images";
        words.figures += (words.figures.empty() ? "" : "; ") + readerName(reader) + " invents words on " +
                         std::to_string(inventing.size()) + count +
                         (inventing.empty() ? "" : ": " + listed(inventing, 4));
        whole.figures += (whole.figures.empty() ? "" : "; ") + readerName(reader) + " worse on " +
                         std::to_string(worse.size()) + count + (worse.empty() ? "" : ": " + listed(worse, 4));
        if (!inventing.empty()) words.state = State::missed;
        if (!worse.empty()) whole.state = State::missed;
    }
    return {words, whole};
}

}  // namespace

bool readsAsSingleBlockToo(const std::string& imageName) { return terminal(imageName); }

std::vector<TargetVerdict> evaluateTerminalAndCutTargets(const Measurements& measurements) {
    Measurements terminals;
    Measurements cut;
    for (const auto& m : measurements) {
        if (terminal(m.name)) terminals.push_back(m);
        if (cutLine(m.name)) cut.push_back(m);
    }
    std::vector<TargetVerdict> verdicts;
    // An empty group is skipped, as its verdicts would otherwise stay at met without an image
    // having been judged.
    if (!terminals.empty()) {
        for (auto& verdict : terminalVerdicts(terminals)) verdicts.push_back(std::move(verdict));
    }
    if (!cut.empty()) {
        for (auto& verdict : cutLineVerdicts(measurements, cut)) verdicts.push_back(std::move(verdict));
    }
    return verdicts;
}

}  // namespace corvane::bench
