/*
 * Times the readers on an image and scores what they read. measure drives the rest: each reader
 * wraps a single reading in a lambda returning a TimedText, runs it untimed where warming is due
 * and hands it to timedReadings, which repeats it, takes medians and scores the text. A failure in
 * the timed readings ends as a note in the figures, so the other readers still get their turn. The
 * readers run one after another and share two pieces of state: the trace, drained before each of
 * our readings, and the flag that the command has been warmed.
 */
#include "bench/BenchmarkRun.h"

#include "bench/Median.h"
#include "bench/ReadingScore.h"
#include "bench/ReadingStages.h"
#include "bench/TerminalAndCutTargets.h"
#include "bench/TesseractCommand.h"
#include "platform/foundation/Error.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

namespace corvane::bench {
namespace {

// What one run of a reader yields. `stages` stays empty for the analyzer and the command, and for
// our readings when there is no trace.
struct TimedText {
    ReadingTexts texts;
    std::string note;
    double milliseconds = 0;
    std::vector<std::optional<double>> stages;
};

// Per stage, the median of the readings that have it.
std::vector<std::optional<double>> medianStages(const std::vector<std::vector<std::optional<double>>>& readings) {
    std::vector<std::optional<double>> medians;
    // Runs over the known stages, not over the readings, so the result has one entry per stage
    // even when no reading was traced.
    for (std::size_t stage = 0; stage < readingStages().size(); ++stage) {
        std::vector<double> times;
        for (const auto& reading : readings) {
            // An untraced reading has an empty list, so the index is checked before the value.
            // Times of 4, absent and 6 for a stage give the median of 4 and 6 alone.
            if (stage < reading.size() && reading[stage]) times.push_back(*reading[stage]);
        }
        // A stage that no reading has stays absent instead of counting as zero.
        medians.push_back(times.empty() ? std::nullopt : std::optional<double>(median(times)));
    }
    return medians;
}

// Runs `read` `count` times; the last texts with the median time, scored against the image.
// A failure is reported as the reading's note, with nothing read.
ReadingFigures timedReadings(int count, const BenchmarkImage& image, bool laysOut,
                             const std::function<TimedText()>& read) {
    ReadingFigures figures;
    ReadingTexts texts;
    std::vector<double> times;
    std::vector<std::vector<std::optional<double>>> stages;
    try {
        for (int index = 0; index < count; ++index) {
            auto reading = read();
            times.push_back(reading.milliseconds);
            stages.push_back(std::move(reading.stages));
            // Times and stages pile up over the runs, but texts and note are overwritten, so those
            // of the last run remain.
            texts = std::move(reading.texts);
            figures.note = std::move(reading.note);
        }
        // There is at least one time here, because the constructor raises the count to 1 or more.
        figures.milliseconds = median(times);
        if (laysOut) figures.stages = medianStages(stages);
        figures.text = texts.text;
    } catch (const platform::Error& error) {
        // One failing run discards the whole series: the figures start afresh, which also drops
        // the note an earlier, successful run left.
        figures = ReadingFigures{};
        figures.note = "failed: " + error.localizedDescription();
        figures.failed = true;
    } catch (const std::exception& error) {
        figures = ReadingFigures{};
        figures.note = std::string("failed: ") + error.what();
        figures.failed = true;
    }
    // Reached after a failure as well, so failed readings are scored too and count in the error
    // sums.
    scoreReading(figures, image, texts, laysOut);
    return figures;
}

}  // namespace

// A count of 0 or less becomes 1. `recognition` is kept by reference, so it must outlive this
// object.
BenchmarkRun::BenchmarkRun(const BenchmarkRecognition& recognition, int timedReadings,
                           std::optional<std::filesystem::path> trace)
    : recognition_(recognition), timedReadings_(std::max(timedReadings, 1)) {
    if (trace) trace_.emplace(std::move(*trace));
}

ImageMeasurement BenchmarkRun::measure(const BenchmarkImage& image) {
    const auto language = screenLanguage(image.name);
    // Braces evaluate their elements from left to right, so the older request is read first, then
    // the newer one, then the command.
    ImageMeasurement measurement{image.name,
                                 image.pixelSize,
                                 image.expectedText,
                                 readOurs(RequestKind::older, image, language),
                                 readOurs(RequestKind::newer, image, language),
                                 readWithCommand(image, language, false)};
    if (language.eastAsian) {
        measurement.analyzer = analyze(image, language);
    }
    // The command's second reading, as a single block, is made for East Asian images and for those
    // readsAsSingleBlockToo picks by name.
    if (language.eastAsian || readsAsSingleBlockToo(image.name)) {
        measurement.commandSingleBlock = readWithCommand(image, language, true);
    }
    return measurement;
}

ReadingFigures BenchmarkRun::analyze(const BenchmarkImage& image, const ScreenLanguage& language) const {
    const auto read = [&] {
        const auto start = std::chrono::steady_clock::now();
        auto reading = recognition_.analyze(image.png, language.identifier);
        // Taken before the result is packed, so that only the recognition itself is timed. The
        // steady clock is not moved by changes of the system time.
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        return TimedText{{std::move(reading.text), std::nullopt, std::nullopt}, std::move(reading.outcome),
                         elapsed.count(), {}};
    };
    try {
        read();
    } catch (const std::exception&) {
        // The timed readings report the failure.
    }
    // The analyzer gives plain text without a layout, hence `false`: no stage medians are taken.
    return timedReadings(timedReadings_, image, false, read);
}

ReadingFigures BenchmarkRun::readOurs(RequestKind kind, const BenchmarkImage& image,
                                      const ScreenLanguage& language) const {
    const auto read = [&] {
        // Done before the clock starts, so neither the warm-up's events nor the time to fetch them
        // ends up in this reading.
        if (trace_) trace_->newEvents();  // what earlier readings left
        const auto start = std::chrono::steady_clock::now();
        auto reading = recognition_.read(kind, image.png, language.identifier);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        std::vector<std::optional<double>> stages;
        if (trace_) {
            // Fetched once the elapsed time is fixed. The stages come from two sources, the trace
            // and the marks the reading returned, joined into one list for readingStageTimes.
            auto events = trace_->newEvents();
            events.insert(events.end(), reading.marks.begin(), reading.marks.end());
            stages = readingStageTimes(events);
        }
        return TimedText{{std::move(reading.text), std::move(reading.laidOut.withLineBreaks),
                          std::move(reading.laidOut.joined)},
                         std::move(reading.outcome),
                         elapsed.count(),
                         std::move(stages)};
    };
    // Unlike the command's, this warm-up is repeated for each image and request kind.
    try {
        read();
    } catch (const std::exception&) {
        // The timed readings report the failure.
    }
    return timedReadings(timedReadings_, image, true, read);
}

ReadingFigures BenchmarkRun::readWithCommand(const BenchmarkImage& image, const ScreenLanguage& language,
                                             bool singleBlock) {
    const auto read = [&] {
        auto reading = readWithTesseractCommand(image.file, language.models, singleBlock);
        // The time is the one readWithTesseractCommand reports, not one measured around the call.
        return TimedText{{std::move(reading.text), std::nullopt, std::nullopt}, {}, reading.milliseconds, {}};
    };
    if (!commandWarmed_) {
        // Set before the run, so that a warm-up that fails is not tried again on the next call.
        commandWarmed_ = true;
        try {
            read();
        } catch (const std::exception&) {
            // The timed readings report the failure.
        }
    }
    return timedReadings(timedReadings_, image, false, read);
}

}  // namespace corvane::bench
