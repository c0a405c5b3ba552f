#pragma once

#include "bench/CodeImage.h"
#include "bench/CodeMeasurement.h"
#include "platform/vision/BarcodeDetector.h"

namespace corvane::bench {

// Reads images one after another with our detector and with zbarimg. Our reading is timed
// after a first, untimed one of the same image; zbarimg starts afresh on every image (that
// is what it costs), so it is warmed once, on the first image, to have its program and
// libraries in the page cache.
class CodeBenchmarkRun {
public:
    // `timedReadings` per reader and image, at least 1; the median counts.
    CodeBenchmarkRun(platform::vision::BarcodeDetector& detector, int timedReadings);

    // The image's `file` must hold its PNG for zbarimg.
    CodeMeasurement measure(const CodeImage& image);

private:
    CodeReading readOurs(const CodeImage& image);
    CodeReading readWithZbarimg(const CodeImage& image);

    platform::vision::BarcodeDetector& detector_;
    int timedReadings_;
    bool zbarWarmed_ = false;
};

}  // namespace corvane::bench
