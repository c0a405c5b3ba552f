/*
 * Runs the zbarimg program on an image and turns its plain output into symbols, with the wall time
 * of the run. The helper throws when the program cannot start or crashes and leaves the exit code
 * to its callers, since a reading also accepts the status for nothing found while the version
 * query accepts 0 alone. The parser needs no process: it goes line by line and either starts a
 * symbol or extends the last one.
 */
#include "bench/ZbarCommand.h"

#include "bench/SplitText.h"

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace corvane::bench {
namespace {

const QString kProgram = QStringLiteral("zbarimg");
constexpr int kNothingFound = 4;

struct Finished {
    QByteArray output;
    int exitCode = 0;
};

// Runs the program to its end; its standard output and exit code, or an exception when it
// could not start or crashed.
Finished run(const QStringList& arguments) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(kProgram, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        throw std::runtime_error("cannot start zbarimg: " + process.errorString().toStdString());
    }
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) throw std::runtime_error("zbarimg crashed");
    return {process.readAllStandardOutput(), process.exitCode()};
}

// zbar's names for the symbologies it decodes (zbar_get_symbol_name), with the names of
// the variants it reports as their own.
constexpr std::string_view kSymbologies[]{
    "EAN-2",   "EAN-5",    "EAN-8",     "UPC-E",   "ISBN-10", "UPC-A",  "EAN-13",  "ISBN-13", "COMPOSITE", "I2/5",
    "DataBar", "DataBar-Exp", "Codabar", "CODE-39", "CODE-93", "CODE-128", "PDF417", "QR-Code", "SQ-Code",
};

// The symbology a line opens with ("QR-Code" of "QR-Code:..."), or "" when it opens with none.
std::string_view openingSymbology(std::string_view line) {
    // The first colon ends the name, so "QR-Code:a:b" opens with "QR-Code" and keeps "a:b" as
    // payload. The name must equal a table entry exactly, which makes a line such as "note: x" a
    // continuation.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return {};
    const auto name = line.substr(0, colon);
    return std::find(std::begin(kSymbologies), std::end(kSymbologies), name) != std::end(kSymbologies)
               ? name
               : std::string_view();
}

}  // namespace

std::vector<ZbarSymbol> parseZbarOutput(std::string_view output) {
    // Left in place, the final newline would yield an empty last piece and add a line break to the
    // last payload.
    if (output.ends_with('\n')) output.remove_suffix(1);
    std::vector<ZbarSymbol> symbols;
    if (output.empty()) return symbols;
    for (const auto line : splitText(output, '\n')) {
        const auto symbology = openingSymbology(line);
        if (!symbology.empty()) {
            // The 1 skips the colon: "EAN-8:123" gives "123". Both parts are copied, so the
            // symbols do not depend on `output`.
            symbols.push_back({std::string(symbology), std::string(line.substr(symbology.size() + 1))});
        } else if (!symbols.empty()) {
            // Puts back the line break that splitting took out: "QR-Code:a" followed by "b" ends
            // as the payload "a\nb".
            symbols.back().payload += "\n" + std::string(line);
        }
    }
    return symbols;
}

ZbarReading readWithZbarimg(const std::filesystem::path& image) {
    const auto start = std::chrono::steady_clock::now();
    const auto finished =
        run({QStringLiteral("--nodbus"), QStringLiteral("-q"), QString::fromStdString(image.string())});
    // Taken before the output is parsed, so the time covers the program alone.
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (finished.exitCode != 0 && finished.exitCode != kNothingFound) {
        throw std::runtime_error("zbarimg failed with exit code " + std::to_string(finished.exitCode));
    }
    return {parseZbarOutput(finished.output.toStdString()), elapsed.count()};
}

std::string zbarimgVersion() {
    try {
        const auto finished = run({QStringLiteral("--version")});
        const QByteArray version = finished.output.trimmed();
        return finished.exitCode == 0 && !version.isEmpty() ? "zbarimg " + version.toStdString()
                                                            : "zbarimg (version unknown)";
    } catch (const std::runtime_error&) {
        return "zbarimg (version unknown)";
    }
}

}  // namespace corvane::bench
