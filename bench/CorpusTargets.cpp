/*
 * Judges our readers against the command line on screens of real programs. Each verdict function
 * takes all measurements, compares every entry of kOurReaders with the command's figures, and
 * returns whether the target is met together with a line of figures. A target is met only when all
 * our readers meet it, and the loops go on after a miss so that the figures stay complete.
 * evaluateCorpusTargets sets the order of the verdicts and appends those for terminals and cut
 * images.
 */
#include "bench/CorpusTargets.h"

#include "bench/FigureFormatting.h"
#include "bench/ReadingTotals.h"
#include "bench/TerminalAndCutTargets.h"

#include <algorithm>

namespace corvane::bench {
namespace {

using State = TargetVerdict::State;
using Measurements = std::vector<ImageMeasurement>;

// The same limit is spelled out as 0.3 in the text of timeShareVerdict, so change both together.
constexpr double kTimeShare = 0.3;
constexpr std::size_t kCommand = static_cast<std::size_t>(Reader::command);

std::size_t at(Reader reader) { return static_cast<std::size_t>(reader); }

bool below(const CharacterErrors& ours, const CharacterErrors& theirs) {
    // Equal rates do not count as below, except when neither side has an error. Without that
    // exception a perfect reading could not pass on a kind the command also reads perfectly.
    return ours.rate() < theirs.rate() || (ours.errors == 0 && theirs.errors == 0);
}

TargetVerdict foldedPerKindVerdict(const Measurements& measurements) {
    const auto kinds = totalsByKind(measurements);
    std::string figures;
    bool met = true;
    for (Reader reader : kOurReaders) {
        std::vector<std::string> above;
        for (const auto& [kind, totals] : kinds) {
            // Kinds are judged on their summed figures, so one poor image can be made up for by
            // others of its kind, but a poor kind cannot be made up for by another kind.
            if (!below(totals.folded[at(reader)], totals.folded[kCommand])) {
                above.push_back(kind + " " + percent(totals.folded[at(reader)].rate()) + " vs " +
                                percent(totals.folded[kCommand].rate()));
            }
        }
        met = met && above.empty();
        figures += (figures.empty() ? "" : "; ") + readerName(reader) + " not below on " +
                   std::to_string(above.size()) + " of " + std::to_string(kinds.size()) + " kinds" + listed(above);
    }
    return {met ? State::met : State::missed, "folded character error rate below the CLI's on every kind of screen",
            figures};
}

TargetVerdict foldedHalfVerdict(const Measurements& measurements) {
    const auto totals = totalsOf(measurements, [](const ImageMeasurement&) { return true; });
    const double command = totals.folded[kCommand].rate();
    std::string figures;
    bool met = true;
    for (Reader reader : kOurReaders) {
        const double ours = totals.folded[at(reader)].rate();
        // Equality passes: with the command at 4 %, 2 % is enough. With the command at 0 %, ours
        // has to be 0 % as well.
        met = met && ours <= command / 2;
        figures += readerName(reader) + " " + percent(ours) + "; ";
    }
    figures += "CLI " + percent(command) + ", half of it " + percent(command / 2);
    return {met ? State::met : State::missed, "folded character error rate at most half the CLI's over all images",
            figures};
}

// The kinds of special character whose misses are held against the CLI's.
constexpr SpecialKind kComparedSpecials[]{SpecialKind::quote, SpecialKind::bullet, SpecialKind::dash,
                                          SpecialKind::bracketLine};

// The kinds of special character our readers miss more often than the CLI in `totals`.
std::vector<std::string> specialsMissedMore(const ReadingTotals& totals) {
    std::vector<std::string> more;
    for (SpecialKind kind : kComparedSpecials) {
        const auto index = static_cast<std::size_t>(kind);
        for (Reader reader : kOurReaders) {
            // Counts are compared directly, and a tie is no miss. This works because both sides
            // read the same images and so face the same expected characters.
            if (totals.special[at(reader)].missed[index] > totals.special[kCommand].missed[index]) {
                more.push_back(specialKindName(kind) + " by " + readerName(reader));
            }
        }
    }
    return more;
}

TargetVerdict specialVerdict(const Measurements& measurements) {
    const auto totals = totalsOf(measurements, [](const ImageMeasurement&) { return true; });
    std::string figures;
    for (SpecialKind kind : kComparedSpecials) {
        const auto index = static_cast<std::size_t>(kind);
        // The number in brackets is how many such characters the images hold; the counts after the
        // colon are how many of them went missing.
        figures += (figures.empty() ? "" : "; ") + specialKindName(kind) + " (" +
                   std::to_string(totals.special[kCommand].expected[index]) + "):";
        for (Reader reader : kOurReaders) {
            figures += " " + readerName(reader) + " " + std::to_string(totals.special[at(reader)].missed[index]);
        }
        figures += " CLI " + std::to_string(totals.special[kCommand].missed[index]) + " missed";
    }
    // Both checks are needed. A reader that misses three more quotes on one kind and three fewer
    // on another ties over all images, yet fails on the first kind.
    bool met = specialsMissedMore(totals).empty();
    std::vector<std::string> kindsMissed;
    for (const auto& [kind, kindTotals] : totalsByKind(measurements)) {
        for (const auto& missed : specialsMissedMore(kindTotals)) kindsMissed.push_back(kind + ": " + missed);
    }
    met = met && kindsMissed.empty();
    figures += "; more than the CLI on a kind of screen: " + std::to_string(kindsMissed.size()) + listed(kindsMissed);
    return {met ? State::met : State::missed,
            "no quote, bullet, dash or bracket line missed more often than by the CLI, over all and per kind of screen",
            figures};
}

TargetVerdict timeShareVerdict(const Measurements& measurements) {
    std::string figures;
    bool met = true;
    for (Reader reader : kOurReaders) {
        std::vector<std::string> over;
        double highest = 0;
        for (const auto& m : measurements) {
            // timeRatio gives infinity when the command's time is zero, so such an image lands in
            // the list and shows as the highest share.
            const double share = timeRatio(figuresOf(m, reader).milliseconds, m.command.milliseconds);
            highest = std::max(highest, share);
            // Judged image by image, with no averaging: 30 ms against 100 ms passes, 31 ms does
            // not, however fast the other images were.
            if (share > kTimeShare) over.push_back(m.name);
        }
        met = met && over.empty();
        figures += (figures.empty() ? "" : "; ") + readerName(reader) + " over on " + std::to_string(over.size()) +
                   " of " + std::to_string(measurements.size()) + " images, highest " + ratio(highest);
    }
    return {met ? State::met : State::missed, "warm reading at most 0.3 of the CLI's time on every image", figures};
}

}  // namespace

std::vector<TargetVerdict> evaluateCorpusTargets(const std::vector<ImageMeasurement>& measurements) {
    // Without measurements there is nothing to list as a miss, and the loops would report targets
    // as met; an empty result avoids that.
    if (measurements.empty()) return {};
    std::vector<TargetVerdict> verdicts{foldedPerKindVerdict(measurements), foldedHalfVerdict(measurements),
                                        specialVerdict(measurements), timeShareVerdict(measurements)};
    // The elements are moved out of the temporary vector, which lives until the loop ends.
    for (auto& verdict : evaluateTerminalAndCutTargets(measurements)) verdicts.push_back(std::move(verdict));
    return verdicts;
}

}  // namespace corvane::bench
