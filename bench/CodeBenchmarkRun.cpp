/*
 * Takes the readings of one image by both readers and reduces each to a single CodeReading. Both
 * go through timedReadings, which also turns exceptions into failed readings, so one bad image
 * does not end the benchmark. The readers differ in how they are warmed and in who holds the
 * clock.
 */
#include "bench/CodeBenchmarkRun.h"

#include "bench/Median.h"
#include "bench/ZbarCommand.h"
#include "platform/foundation/Error.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace corvane::bench {
namespace {

// Runs `read` `count` times; the last payloads with the median time. A failure is the
// reading's note, with nothing found.
CodeReading timedReadings(int count, const std::function<CodeReading()>& read) {
    CodeReading result;
    std::vector<double> times;
    try {
        for (int index = 0; index < count; ++index) {
            // Each run replaces the result and only its time is kept: 12, 10 and 30 ms give the
            // third run's payloads with 12 ms. A throw in any run discards the earlier ones.
            result = read();
            times.push_back(result.milliseconds);
        }
        result.milliseconds = median(times);
    } catch (const platform::Error& error) {
        result = {{}, 0, true, "failed: " + error.localizedDescription()};
    } catch (const std::exception& error) {
        result = {{}, 0, true, std::string("failed: ") + error.what()};
    }
    return result;
}

void untimed(const std::function<CodeReading()>& read) {
    try {
        read();
    } catch (const std::exception&) {
        // The timed readings report the failure.
    }
}

}  // namespace

// The detector is held by reference and must outlive the run. The lower bound of 1 ensures
// median() gets at least one time.
CodeBenchmarkRun::CodeBenchmarkRun(platform::vision::BarcodeDetector& detector, int timedReadings)
    : detector_(detector), timedReadings_(std::max(timedReadings, 1)) {}

CodeMeasurement CodeBenchmarkRun::measure(const CodeImage& image) {
    return {image.name, image.expectedPayloads, readOurs(image), readWithZbarimg(image)};
}

CodeReading CodeBenchmarkRun::readOurs(const CodeImage& image) {
    const auto read = [&] {
        const auto start = std::chrono::steady_clock::now();
        const auto observations = detector_.detectBarcodes(image.png);
        // The clock stops before the payloads are copied, so only detection is timed.
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        CodeReading reading;
        for (const auto& observation : observations) reading.payloads.push_back(observation.payloadStringValue);
        reading.milliseconds = elapsed.count();
        return reading;
    };
    untimed(read);
    return timedReadings(timedReadings_, read);
}

CodeReading CodeBenchmarkRun::readWithZbarimg(const CodeImage& image) {
    const auto read = [&] {
        const auto zbar = bench::readWithZbarimg(image.file);
        CodeReading reading;
        for (const auto& symbol : zbar.symbols) reading.payloads.emplace_back(symbol.payload);
        reading.milliseconds = zbar.milliseconds;
        return reading;
    };
    if (!zbarWarmed_) {
        // Set before the reading, so a warm-up that fails is not tried again on the next image.
        zbarWarmed_ = true;
        untimed(read);
    }
    return timedReadings(timedReadings_, read);
}

}  // namespace corvane::bench
