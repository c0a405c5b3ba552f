#pragma once

#include "CaptureScene.h"

#include "bench/BenchmarkRecognition.h"
#include "bench/CaptureReport.h"
#include "tests/Corvane/app/CorvaneSession.h"

#include <QtCore/QString>

#include <filesystem>
#include <ostream>

namespace corvane::bench {

// Captures through the real Corvane on the X server the process is connected to: shows a
// case's page, selects its area with xdotool, waits for the clipboard, and reads the stage
// trace both programs wrote; then our engine on the file's pixels and the shell pipeline
// grab | tesseract | xclip on the same area.
class CaptureBenchmarkRun {
public:
    // `traceFile`: the file CORVANE_TRACE_FILE named when the session was started.
    CaptureBenchmarkRun(test::CorvaneSession& session, std::filesystem::path traceFile, std::ostream& progress);

    // One capture whose figures are dropped: the program's start-up and warm-up are over
    // after it.
    void warmUp(const CaptureCase& scene);

    CaptureCaseFigures measure(const CaptureCase& scene, int captures);

private:
    struct Capture {
        std::optional<CaptureTimes> times;
        std::optional<double> seen;
        std::optional<std::string> text;
        std::string failure;
    };

    Capture captureOnce(const CaptureCase& scene);
    std::optional<double> runPipeline(const CaptureCase& scene, std::string& text);
    void measureEngine(CaptureCaseFigures& figures, int readings);
    std::optional<double> waitForClipboardChange(double startMilliseconds);
    void takeClipboard();
    void waitForHudGone() const;

    test::CorvaneSession& session_;
    std::filesystem::path traceFile_;
    std::ostream& progress_;
    CaptureWindow window_;
    BenchmarkRecognition recognition_;
};

// Milliseconds on CLOCK_MONOTONIC, the clock of the stage trace.
double monotonicMilliseconds();

}  // namespace corvane::bench
