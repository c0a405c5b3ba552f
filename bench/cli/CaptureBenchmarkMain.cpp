// corvane-bench-capture: the time from the end of a selection to the text on the clipboard,
// through the real Corvane and its screenshot tool on an Xvfb of its own, split by stage.
#include "CaptureBenchmarkRun.h"
#include "CaptureScene.h"
#include "CpuSpinners.h"

#include "bench/CaptureBenchmarkOptions.h"
#include "bench/TesseractCommand.h"
#include "platform/foundation/StageTrace.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/x11/XServer.h"

#include <QtGui/QGuiApplication>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace corvane;
using namespace corvane::bench;

// Also the order in which the cases run when the options name none.
const std::vector<std::string> kCaseNames{"line", "paragraph", "screen"};

// Follows the order of the names, not that of the scenes. A name without a scene is passed over,
// so the result can be shorter than the list.
std::vector<CaptureCase> chosenCases(const CaptureBenchmarkOptions& options) {
    std::vector<CaptureCase> chosen;
    auto all = captureCases();
    const auto& names = options.cases.empty() ? kCaseNames : options.cases;
    for (const auto& name : names) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const CaptureCase& scene) { return scene.name == name; });
        if (found != all.end()) chosen.push_back(*found);
    }
    return chosen;
}

// The system's load averages over 1, 5 and 15 minutes, as the kernel gives them.
std::string loadAverages() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    // Extraction fails alike for a file that did not open and for a missing field, so one check
    // covers both.
    if (!(file >> one >> five >> fifteen)) return "unknown";
    return one + " " + five + " " + fifteen;
}

int run(int argc, char** argv, const CaptureBenchmarkOptions& options) {
    // Declared first and therefore destroyed last, after the application and the session that use
    // its display.
    const test::XServer server;
    // The display and platform must be set before QGuiApplication is constructed, because Qt
    // chooses its platform plugin and connects then.
    qputenv("DISPLAY", server.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    const test::TemporaryFolder scratch;
    const auto traceFile = scratch / "stages.trace";
    // Corvane takes the variable with the rest of our environment and hands it to its tool.
    qputenv(platform::kStageTraceVariable, QByteArray::fromStdString(traceFile.string()));
    QGuiApplication application(argc, argv);

    const QString program =
        options.programs ? QString::fromStdString((*options.programs / "corvane").string()) : QString();
    test::CorvaneSession session({}, {}, test::CorvaneSession::Tray::shown, program);
    const auto cases = chosenCases(options);
    CaptureBenchmarkRun benchmark(session, traceFile, std::cerr);
    // front() needs at least one chosen scene. This capture enters no figures, so the costs of a
    // first run do not weigh on the timed ones.
    benchmark.warmUp(cases.front());
    // Read before the spinners start, so it shows the load that was there without them.
    const std::string loadBefore = loadAverages();
    std::optional<CpuSpinners> spinners;
    // One spinner for each online processor, started after the warm-up so that only the measuring
    // runs under the load.
    if (options.busy) spinners.emplace(onlineProcessors());
    std::vector<CaptureCaseFigures> figures;
    for (const auto& scene : cases) figures.push_back(benchmark.measure(scene, options.captures));
    // Read while the spinners still exist, so that their load is part of the second set of
    // averages.
    const std::string loadAfter = loadAverages();
    // Destroys the spinners now instead of at the end of the function, ahead of the report, which
    // starts tesseract once more to ask for its version.
    spinners.reset();

    std::cout << "Corvane: " << (program.isEmpty() ? "this build" : program.toStdString()) << ", "
              << options.captures << " captures per case after one warm-up capture, on Xvfb "
              << server.display().toStdString() << "\n"
              << "Stages from the trace both programs write (CORVANE_TRACE_FILE); \"seen\": from the end of\n"
              << "xdotool's drag to the clipboard change the benchmark saw. Warm engine: "
              << "our recognition in this process on the capture file. Pipeline: import | "
              << tesseractCommandVersion() << " stdin stdout | xclip, start to clipboard change.\n"
              << "Machine: " << onlineProcessors() << " CPUs, "
              << (options.busy ? "busy: " + std::to_string(onlineProcessors()) + " processes of the benchmark's spin"
                               : std::string("quiet: the benchmark adds no load"))
              << "; load averages (1, 5, 15 min) " << loadBefore << " before the timed captures, " << loadAfter
              << " after them.\n\n";
    printCaptureReport(std::cout, figures);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked ahead of the options, so a process started to spin goes there without parsing any or
    // setting up an X server.
    if (argc == 3 && argv[1] == kSpinArgument) spinUntilKilled(static_cast<pid_t>(std::stol(argv[2])));
    try {
        const auto options = parseCaptureBenchmarkOptions(std::vector<std::string>(argv + 1, argv + argc), kCaseNames);
        if (options.help) {
            std::cout << kCaptureBenchmarkUsage;
            return 0;
        }
        return run(argc, argv, options);
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument is itself a std::exception, so this handler has to stand first. A
        // bad option then prints the usage and exits with 2, while other failures exit with 1.
        std::cerr << error.what() << '\n' << kCaptureBenchmarkUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "corvane-bench-capture: " << error.what() << '\n';
        return 1;
    }
}
