#pragma once

#include "bench/BenchmarkImage.h"
#include "bench/BenchmarkRecognition.h"
#include "bench/ImageMeasurement.h"
#include "bench/StageTraceFile.h"

#include <filesystem>
#include <optional>

namespace corvane::bench {

// Measures images one after another with every reader. Our readings are timed warm: a
// first, untimed reading of the same image loads the engines it needs. The command-line
// program loads its model on every run (that is what it costs), so it is only warmed once,
// on the first image, to have its model in the page cache.
class BenchmarkRun {
public:
    // `timedReadings` per reader and image, at least 1; the median counts. With a `trace`,
    // the stage trace this process writes, our readings are split into their stages.
    BenchmarkRun(const BenchmarkRecognition& recognition, int timedReadings,
                 std::optional<std::filesystem::path> trace = std::nullopt);

    // The image's `file` must hold its PNG for the command-line program.
    ImageMeasurement measure(const BenchmarkImage& image);

private:
    ReadingFigures readOurs(RequestKind kind, const BenchmarkImage& image) const;
    ReadingFigures readWithCommand(const BenchmarkImage& image, std::optional<int> pageSegmentation = std::nullopt);

    const BenchmarkRecognition& recognition_;
    int timedReadings_;
    mutable std::optional<StageTraceFile> trace_;
    bool commandWarmed_ = false;
};

}  // namespace corvane::bench
