/*
 * Judges the measurements against the benchmark's targets and words the figures behind each
 * verdict. The verdict functions build on two helpers: summed gives the errors over a selection of
 * images, failing the names of the images that miss a condition. Each of them loops over our two
 * request kinds, and one kind falling short is enough for "missed". evaluateTargets collects these
 * verdicts and appends the corpus and East Asian ones.
 */
#include "bench/BenchmarkTargets.h"

#include "bench/CorpusTargets.h"
#include "bench/EastAsianReadings.h"
#include "bench/FigureFormatting.h"

#include <algorithm>
#include <functional>

namespace corvane::bench {
namespace {

using State = TargetVerdict::State;
using Measurements = std::vector<ImageMeasurement>;
using Check = std::function<bool(const ImageMeasurement&)>;

// Pairs a label for the printed figures with access to one reader's part of a measurement, so that
// the same loop can judge both request kinds.
struct Reader {
    std::string name;
    const ReadingFigures& (*figures)(const ImageMeasurement&);
};

// The return type has to be spelled out: a deduced one would return a copy, and the lambda would
// no longer convert to the function pointer. For the same reason these lambdas capture nothing.
const Reader kOlder{"older", [](const ImageMeasurement& m) -> const ReadingFigures& { return m.older; }};
const Reader kNewer{"newer", [](const ImageMeasurement& m) -> const ReadingFigures& { return m.newer; }};
const Reader kCommand{"CLI", [](const ImageMeasurement& m) -> const ReadingFigures& { return m.command; }};

bool everyImage(const ImageMeasurement&) { return true; }

// Errors are added up before a rate is taken, instead of averaging the images' rates, so an image
// with much text weighs more than one with little.
CharacterErrors summed(const Measurements& measurements, const Check& select, const Reader& reader) {
    CharacterErrors total;
    for (const auto& measurement : measurements) {
        if (select(measurement)) total += reader.figures(measurement).errors;
    }
    return total;
}

// The selected images that fail `passes`, by name.
std::vector<std::string> failing(const Measurements& measurements, const Check& select, const Check& passes) {
    // Names keep the order of the measurements. Callers use both the list and its size.
    std::vector<std::string> names;
    for (const auto& measurement : measurements) {
        if (select(measurement) && !passes(measurement)) names.push_back(measurement.name);
    }
    return names;
}

TargetVerdict rateLimitVerdict(const Measurements& measurements, const std::string& target, const Check& select) {
    // A condition that no image passes turns failing into a count of the selected images.
    const auto images = failing(measurements, select, [](const auto&) { return false; }).size();
    // Without this return an empty selection would have no image over its limit and would be
    // reported as met.
    if (images == 0) return {State::notApplicable, target, "no image of that size"};
    std::string figures;
    bool met = true;
    for (const Reader& reader : {kOlder, kNewer}) {
        const auto over = failing(measurements, select, [&](const ImageMeasurement& m) {
            // The limit is looked up per image from its size, and a rate exactly on the limit
            // passes.
            return reader.figures(m).errors.rate() <= characterErrorRateLimit(m.pixelSize);
        });
        // Only the images over their limit decide the verdict; the overall rates below are printed
        // for information.
        met = met && over.empty();
        figures += reader.name + " " + percent(summed(measurements, select, reader).rate()) + " overall, " +
                   std::to_string(over.size()) + " of " + std::to_string(images) + " images over" + listed(over) +
                   "; ";
    }
    figures += "CLI " + percent(summed(measurements, select, kCommand).rate()) + " overall";
    return {met ? State::met : State::missed, target, figures};
}

TargetVerdict lowerThanCommandVerdict(const Measurements& measurements) {
    const double command = summed(measurements, everyImage, kCommand).rate();
    std::string figures;
    bool met = true;
    for (const Reader& reader : {kOlder, kNewer}) {
        const double ours = summed(measurements, everyImage, reader).rate();
        // A tie misses the target, except at zero, where nothing lower is possible: 0.5 % against
        // 0.5 % is missed, 0 against 0 is met.
        met = met && (ours < command || (ours == 0 && command == 0));
        // This list is for the reader of the report and does not change the verdict. Images with
        // equal rates are left out of it.
        const auto higher = failing(measurements, everyImage, [&](const ImageMeasurement& m) {
            return reader.figures(m).errors.rate() <= m.command.errors.rate();
        });
        figures += reader.name + " " + percent(ours) + " (above the CLI on " + std::to_string(higher.size()) + " of " +
                   std::to_string(measurements.size()) + " images" + listed(higher) + "); ";
    }
    figures += "CLI " + percent(command);
    return {met ? State::met : State::missed, "character error rate lower than the CLI's over all images", figures};
}

TargetVerdict fasterThanCommandVerdict(const Measurements& measurements) {
    std::string figures;
    bool met = true;
    for (const Reader& reader : {kOlder, kNewer}) {
        // Our time over the command's, so below 1 means we were faster: 45 ms against 50 ms gives
        // 0.9.
        const auto ratioOf = [&](const ImageMeasurement& m) {
            return timeRatio(reader.figures(m).milliseconds, m.command.milliseconds);
        };
        const auto slowest = std::max_element(measurements.begin(), measurements.end(),
                                              [&](const auto& a, const auto& b) { return ratioOf(a) < ratioOf(b); });
        // Equal times, a ratio of exactly 1.0, count as slower. A single such image misses the
        // target, however fast the others were.
        const auto slower = failing(measurements, everyImage, [&](const auto& m) { return ratioOf(m) < 1.0; });
        met = met && slower.empty();
        figures += (figures.empty() ? "" : "; ") + reader.name + " slower on " + std::to_string(slower.size()) +
                   " of " + std::to_string(measurements.size()) + " images" + listed(slower);
        // max_element returns the end iterator for an empty list, which must not be dereferenced.
        if (slowest != measurements.end()) {
            figures += ", highest ratio " + ratio(ratioOf(*slowest)) + " (" + slowest->name + ")";
        }
    }
    return {met ? State::met : State::missed, "warm reading faster than the CLI on every image", figures};
}

}  // namespace

std::vector<TargetVerdict> evaluateTargets(const std::vector<ImageMeasurement>& measurements) {
    // The size is tested for presence before it is compared, so an image of unknown size matches
    // neither check. The two bounds meet at 13, which belongs to the larger group, so no image is
    // judged twice.
    const Check small = [](const ImageMeasurement& m) { return m.pixelSize && *m.pixelSize < 13; };
    const Check larger = [](const ImageMeasurement& m) { return m.pixelSize && *m.pixelSize >= 13; };
    std::vector<TargetVerdict> verdicts{
        rateLimitVerdict(measurements, "character error rate at most 3 % on every image below 13 px", small),
        rateLimitVerdict(measurements, "character error rate at most 1 % on every image at 13 px and above", larger),
        lowerThanCommandVerdict(measurements), fasterThanCommandVerdict(measurements)};
    // These follow the four verdicts above, the corpus ones before the East Asian ones.
    for (auto& verdict : evaluateCorpusTargets(measurements)) verdicts.push_back(std::move(verdict));
    for (auto& verdict : evaluateEastAsianTargets(measurements)) verdicts.push_back(std::move(verdict));
    return verdicts;
}

}  // namespace corvane::bench
