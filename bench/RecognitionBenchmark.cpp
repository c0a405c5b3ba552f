/*
 * Runs a whole recognition benchmark, from the images to the printed report.
 * runRecognitionBenchmark makes a scratch folder, points the stage trace into it, reads or draws
 * the images, measures them one by one and prints the figures. The trace variable has to be set
 * before the first recognition, and the scratch folder has to live until the last one, since the
 * trace file lies in it. The report goes to `out` and the running count to `progress`, so either
 * can be captured alone.
 */
#include "bench/RecognitionBenchmark.h"

#include "bench/BenchmarkBreakdown.h"
#include "bench/BenchmarkReport.h"
#include "bench/BenchmarkRun.h"
#include "bench/EastAsianReadings.h"
#include "bench/FigureFormatting.h"
#include "bench/FixtureRendering.h"
#include "bench/FolderImages.h"
#include "bench/PeakMemory.h"
#include "bench/TesseractCommand.h"
#include "platform/foundation/StageTrace.h"

#include <QtCore/QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

void writeFile(const std::filesystem::path& file, const char* data, std::size_t size) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(data, static_cast<std::streamsize>(size));
    // Also catches a file that could not be opened, because writing to a failed stream leaves it
    // failed.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

// Draws the fixtures into `folder` (PNG for the command-line program, text beside it so
// the folder can be measured again later).
std::vector<BenchmarkImage> drawnFixtures(const std::filesystem::path& cases, const std::filesystem::path& folder) {
    std::vector<BenchmarkImage> images;
    for (const auto& benchmarkCase : readBenchmarkCases(cases)) {
        auto image = renderFixture(benchmarkCase);
        // Case names must differ, since the name becomes the file name and a second case would
        // overwrite the files of the first.
        image.file = folder / (image.name + ".png");
        writeFile(image.file, reinterpret_cast<const char*>(image.png.data()), image.png.size());
        writeFile(folder / (image.name + ".txt"), image.expectedText.data(), image.expectedText.size());
        images.push_back(std::move(image));
    }
    return images;
}

std::vector<BenchmarkImage> folderImages(const std::filesystem::path& folder, std::ostream& out) {
    auto found = readFolderImages(folder);
    for (const auto& name : found.withoutText) out << "skipped " << name << ": no text file beside it\n";
    // A member of a local object is not moved on return by itself; std::move saves copying the
    // image bytes.
    return std::move(found.images);
}

// Turns the recognizer's stage trace on, into `file`, unless the trace goes elsewhere
// already. The recognizer reads the variable once, at its first stage; a trace that
// went elsewhere is not split.
std::optional<std::filesystem::path> traceInto(const std::filesystem::path& file) {
    // Any value counts as set, even an empty one. The empty result tells the caller that there is
    // no trace file of its own to read.
    if (std::getenv(platform::kStageTraceVariable) != nullptr) return std::nullopt;
    ::setenv(platform::kStageTraceVariable, file.c_str(), 1);
    return file;
}

std::vector<ImageMeasurement> measured(const std::vector<BenchmarkImage>& images, int timedReadings,
                                       const std::optional<std::filesystem::path>& trace, std::ostream& progress) {
    // One recognition serves all images. It is declared before the run, so it is destroyed after
    // it.
    BenchmarkRecognition recognition;
    BenchmarkRun run(recognition, timedReadings, trace);
    std::vector<ImageMeasurement> measurements;
    for (const auto& image : images) {
        // The current image is not in `measurements` yet, hence the + 1: the first one shows as 1.
        progress << "reading " << image.name << " (" << measurements.size() + 1 << " of " << images.size() << ")\n";
        measurements.push_back(run.measure(image));
    }
    return measurements;
}

void printReport(std::ostream& out, const std::vector<ImageMeasurement>& measurements) {
    printMeasurementTable(out, measurements);
    // The limits in this heading repeat characterErrorRateLimit, so the two have to change
    // together.
    out << "\nReadings over their limit (3 % below 13 px, else 1 %)\n";
    printMisreadings(out, measurements);
    out << "\nWhere our warm reading's time goes (ms, median of the timed readings; per image the newer request)\n";
    printStageBreakdown(out, measurements);
    out << "\nPer image: folded white space, special characters, our readings through the text layout\n";
    printImageBreakdown(out, measurements);
    out << "\nPer kind of screen (the first word of the image's name)\n";
    printKindBreakdown(out, measurements);
    printEastAsianReadings(out, measurements);
    out << "\nSpecial characters not reproduced exactly, over all images\n";
    printSpecialCharacters(out, measurements);
    out << "\nTargets\n";
    printTargets(out, evaluateTargets(measurements));
    // A high-water mark of the process: it covers the drawing and all readings together, not a
    // single image.
    out << "\nPeak memory of this process: " << oneDecimal(processPeakMemoryMiB()) << " MiB (ru_maxrss)\n";
}

}  // namespace

int runRecognitionBenchmark(const BenchmarkOptions& options, std::ostream& out, std::ostream& progress) {
    QTemporaryDir scratch;
    // The scratch folder is essential only when fixtures are drawn without a save folder. In the
    // other cases a failed one costs just the stage trace.
    if (!options.folder && !options.save && !scratch.isValid()) throw std::runtime_error("no temporary folder");
    const std::filesystem::path drawTo = options.save ? *options.save : std::filesystem::path(scratch.path().toStdString());
    const auto trace = scratch.isValid()
                           ? traceInto(std::filesystem::path(scratch.path().toStdString()) / "stages.trace")
                           : std::nullopt;
    if (options.save) std::filesystem::create_directories(*options.save);
    // A given folder wins over the cases, which are then not read. Its skipped files are listed in
    // `out` ahead of the title.
    const auto images = options.folder ? folderImages(*options.folder, out) : drawnFixtures(options.cases, drawTo);

    out << "Recognition benchmark: " << images.size() << " images from "
        << (options.folder ? *options.folder : options.cases).string() << "\n"
        << "ours: recovery entry of the older and the newer request, warm, median of " << options.timedReadings
        << "; CLI: " << tesseractCommandVersion()
        << " -l eng (Chinese, Japanese, Korean images: their model +eng, also with --psm 6), default settings\n\n";
    // All measuring ends before printReport starts, so an exception on the way leaves the title
    // without any figures.
    printReport(out, measured(images, options.timedReadings, trace, progress));
    return 0;
}

}  // namespace corvane::bench
