/*
 * Compares two of our reading routes with the command line on Chinese, Japanese and Korean images,
 * as a printed table and as target verdicts. Both start from eastAsianImages, which picks images
 * by the readings they hold, and the later code relies on that choice when it dereferences the
 * optional readings. perImageVerdict is the shared frame of the targets: one callback says which
 * images count, another what is wrong with a reading. The selected images are pointers into the
 * caller's vector, so it must stay unchanged meanwhile.
 */
#include "bench/EastAsianReadings.h"

#include "bench/FigureFormatting.h"
#include "bench/ScreenKind.h"
#include "bench/ScreenLanguage.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <string>

namespace corvane::bench {
namespace {

using State = TargetVerdict::State;

// A way of reading and how to find its figures in a measurement. The function returns a pointer
// into the measurement, or null when that route did not read the image.
struct Route {
    const char* name;
    std::function<const ReadingFigures*(const ImageMeasurement&)> figures;
};

const std::vector<Route>& routes() {
    // Built on the first call and kept. The order here is the order in the verdict figures; the
    // table in printEastAsianReadings names its columns separately.
    static const std::vector<Route> all{
        {"text request", [](const ImageMeasurement& image) { return &image.newer; }},
        {"analyzer", [](const ImageMeasurement& image) { return image.analyzer ? &*image.analyzer : nullptr; }},
    };
    return all;
}

std::vector<const ImageMeasurement*> eastAsianImages(const std::vector<ImageMeasurement>& measurements) {
    std::vector<const ImageMeasurement*> images;
    for (const auto& image : measurements) {
        // The language is not checked here: having both an analyzer reading and a single-block
        // command reading is what selects an image. An image lacking either is left out of table
        // and targets alike.
        if (image.analyzer && image.commandSingleBlock) images.push_back(&image);
    }
    return images;
}

double bestCommandRate(const ImageMeasurement& image) {
    // Needs commandSingleBlock to be set, which holds for images from eastAsianImages. The lower
    // of the two rates is the harder one to match.
    return std::min(image.command.folded.rate(), image.commandSingleBlock->folded.rate());
}

bool endsWithoutText(const ReadingFigures& figures) {
    return figures.failed || figures.note == "no text" || figures.text.empty();
}

// One target judged per route: `fails` names what is wrong with an image's reading, or
// nothing; `applies` picks the images it is about.
TargetVerdict perImageVerdict(const std::vector<const ImageMeasurement*>& images, std::string target,
                              const std::function<bool(const ImageMeasurement&)>& applies,
                              const std::function<std::string(const ImageMeasurement&, const ReadingFigures&)>& fails) {
    std::size_t count = 0;
    for (const auto* image : images) count += applies(*image) ? 1U : 0U;
    // With no image to judge, the loops below would find no failure and report the target as met,
    // so this case gets its own state.
    if (count == 0) return {State::notApplicable, std::move(target), "no such images"};
    bool met = true;
    std::string figures;
    for (const auto& route : routes()) {
        std::vector<std::string> failing;
        for (const auto* image : images) {
            if (!applies(*image)) continue;
            const auto* reading = route.figures(*image);
            // An empty fault means the image passes. "-" means it fails with nothing to add to its
            // name, and other text is shown after the name.
            const std::string fault = reading ? fails(*image, *reading) : "not read";
            if (!fault.empty()) failing.push_back(image->name + (fault == "-" ? "" : " " + fault));
        }
        met = met && failing.empty();
        // Reads for instance "text request missed on 1 of 4 (ja-a 3.10 % vs 2.50 %); analyzer
        // missed on 0 of 4".
        figures += (figures.empty() ? "" : "; ") + std::string(route.name) + " missed on " +
                   std::to_string(failing.size()) + " of " + std::to_string(count) + listed(failing);
    }
    return {met ? State::met : State::missed, std::move(target), figures};
}

}  // namespace

void printEastAsianReadings(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    const auto images = eastAsianImages(measurements);
    if (images.empty()) return;
    out << "\nChinese, Japanese and Korean: folded error rate of both routes and of the CLI in both layouts "
           "(* a space between two Han or kana characters)\n";
    // A width holds for the next item only, so it is set again before each one. These widths must
    // match those of the rows below.
    out << std::left << std::setw(36) << "image" << std::right << std::setw(14) << "text request" << std::setw(12)
        << "analyzer" << std::setw(12) << "CLI auto" << std::setw(12) << "CLI psm 6" << '\n';
    const auto cell = [](const ReadingFigures& figures) {
        // The blank in place of the star keeps marked and unmarked percentages in line, as the
        // columns are right-aligned.
        return percent(figures.folded.rate()) + (spacedBetweenHanOrKana(figures.text) ? "*" : " ");
    };
    for (const auto* image : images) {
        out << std::left << std::setw(36) << image->name << std::right << std::setw(14) << cell(image->newer)
            << std::setw(12) << cell(*image->analyzer) << std::setw(12) << cell(image->command) << std::setw(12)
            << cell(*image->commandSingleBlock) << '\n';
    }
}

std::vector<TargetVerdict> evaluateEastAsianTargets(const std::vector<ImageMeasurement>& measurements) {
    const auto images = eastAsianImages(measurements);
    const auto every = [](const ImageMeasurement&) { return true; };
    // Any kind other than "ko" counts as Chinese or Japanese, which fits only because the images
    // were already narrowed by eastAsianImages. Korean is left out as it writes spaces between
    // words.
    const auto hanOrKana = [](const ImageMeasurement& image) { return screenKind(image.name) != "ko"; };
    const auto korean = [](const ImageMeasurement& image) { return screenKind(image.name) == "ko"; };
    return {
        perImageVerdict(images, "no space between two Han or kana characters on any Chinese or Japanese image",
                        hanOrKana,
                        [](const ImageMeasurement&, const ReadingFigures& reading) {
                            return spacedBetweenHanOrKana(reading.text) ? std::string("-") : std::string();
                        }),
        perImageVerdict(images,
                        "folded error at most the CLI's best of its automatic layout and --psm 6 on every Chinese, "
                        "Japanese and Korean image",
                        every,
                        [](const ImageMeasurement& image, const ReadingFigures& reading) {
                            const double best = bestCommandRate(image);
                            // A tie with the command's better layout passes. Otherwise the fault
                            // shows both rates, ours first.
                            if (reading.folded.rate() <= best) return std::string();
                            return percent(reading.folded.rate()) + " vs " + percent(best);
                        }),
        perImageVerdict(images, "no Korean image of clear text ends in \"no text\"", korean,
                        [](const ImageMeasurement&, const ReadingFigures& reading) {
                            // A failed reading, the note "no text" and an empty text are treated
                            // alike.
                            return endsWithoutText(reading) ? std::string("-") : std::string();
                        }),
    };
}

}  // namespace corvane::bench
