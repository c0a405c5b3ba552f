/*
 * Prepares the code images, has both readers measure them and prints the report. Images come
 * either from a given folder or from fixtures drawn to disk, and from then on both sources are
 * handled alike. Each image exists twice, as PNG bytes in memory for our detector and as a file
 * for zbarimg, so the files must stay in place until the last measurement is done.
 */
#include "bench/CodeBenchmark.h"

#include "bench/CodeBenchmarkReport.h"
#include "bench/CodeBenchmarkRun.h"
#include "bench/CodeBenchmarkTargets.h"
#include "bench/CodeFixtureCatalogue.h"
#include "bench/FolderImages.h"
#include "bench/ZbarCommand.h"
#include "platform/vision/zxing/ZXingBarcodeDetector.h"

#include <QtCore/QTemporaryDir>

#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

void writeFile(const std::filesystem::path& file, const char* data, std::size_t size) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(data, static_cast<std::streamsize>(size));
    // A file that could not be opened leaves the stream failed and the write without effect, so
    // this one check covers the opening too.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

std::string payloadFile(const std::vector<std::string>& payloads) {
    std::string text;
    for (const auto& payload : payloads) text += payload + "\n";
    return text;
}

// Draws the fixtures into `folder`: the PNG for zbarimg, the payloads beside it so the
// folder can be read again later.
std::vector<CodeImage> drawnFixtures(const std::filesystem::path& folder) {
    std::vector<CodeImage> images;
    for (const auto& fixture : codeFixtures()) {
        auto image = drawCodeFixture(fixture);
        // The drawing leaves `file` empty. It has to be set here because zbarimg is given the
        // path, not the bytes.
        image.file = folder / (image.name + ".png");
        writeFile(image.file, reinterpret_cast<const char*>(image.png.data()), image.png.size());
        const auto payloads = payloadFile(image.expectedPayloads);
        writeFile(folder / (image.name + ".txt"), payloads.data(), payloads.size());
        images.push_back(std::move(image));
    }
    return images;
}

std::vector<CodeImage> folderImages(const std::filesystem::path& folder, std::ostream& out) {
    auto found = readFolderImages(folder);
    for (const auto& name : found.withoutText) out << "skipped " << name << ": no payload file beside it\n";
    std::vector<CodeImage> images;
    for (auto& image : found.images) {
        // The PNG is moved out of `found`, which is not used for its images again.
        images.push_back({image.name, std::move(image.png), image.file, payloadLines(image.expectedText)});
    }
    return images;
}

std::vector<CodeMeasurement> measured(const std::vector<CodeImage>& images, int timedReadings,
                                      std::ostream& progress) {
    platform::vision::ZXingBarcodeDetector detector;
    // One run serves the whole list, since it remembers that zbarimg has been warmed; a run per
    // image would warm it each time.
    CodeBenchmarkRun run(detector, timedReadings);
    std::vector<CodeMeasurement> measurements;
    for (const auto& image : images) {
        progress << "reading " << image.name << " (" << measurements.size() + 1 << " of " << images.size() << ")\n";
        measurements.push_back(run.measure(image));
    }
    return measurements;
}

void printReport(std::ostream& out, const std::vector<CodeMeasurement>& measurements) {
    printCodeTable(out, measurements);
    out << "\nPayloads missed or misread\n";
    printCodeMisreadings(out, measurements);
    out << "\nTargets\n";
    printCodeTargets(out, evaluateCodeTargets(measurements));
}

}  // namespace

int runCodeBenchmark(const CodeBenchmarkOptions& options, std::ostream& out, std::ostream& progress) {
    // Declared at function scope because its destructor deletes the folder, and zbarimg still
    // reads the drawn files from it during measured().
    QTemporaryDir scratch;
    // The scratch folder matters only when fixtures are drawn without --save, so its failure is
    // ignored otherwise.
    if (!options.folder && !options.save && !scratch.isValid()) throw std::runtime_error("no temporary folder");
    const std::filesystem::path drawTo =
        options.save ? *options.save : std::filesystem::path(scratch.path().toStdString());
    if (options.save) std::filesystem::create_directories(*options.save);
    const auto images = options.folder ? folderImages(*options.folder, out) : drawnFixtures(drawTo);

    out << "Code benchmark: " << images.size() << " images from "
        << (options.folder ? options.folder->string() : std::string("the bundled fixtures")) << "\n"
        << "ours: ZXing-cpp bar-code detector, PNG in memory, warm, median of " << options.timedReadings
        << "; " << zbarimgVersion() << ", default decoders, a process per image\n\n";
    // The argument is evaluated first: every image is read before the first table row is printed.
    printReport(out, measured(images, options.timedReadings, progress));
    return 0;
}

}  // namespace corvane::bench
