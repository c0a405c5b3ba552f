#pragma once

#include "platform/foundation/Log.h"
#include "platform/vision/fake/FakeBarcodeDetector.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::test {

// Something a step on a worker throws that is no error of ours, and what the log says of it.
struct WorkerFault {
    const char* name;
    std::function<void()> raise;
    const char* logged;
};

inline void PrintTo(const WorkerFault& fault, std::ostream* stream) { *stream << fault.name; }

inline std::vector<WorkerFault> workerFaults() {
    return {{"StandardException", [] { throw std::runtime_error("a fault in a library"); }, "a fault in a library"},
            {"AnythingElse", [] { throw 42; }, "Corvane.UnexpectedError"}};
}

// A bar-code detector whose next search raises `fault`.
inline std::shared_ptr<platform::vision::FakeBarcodeDetector> detectorThatRaises(const WorkerFault& fault) {
    auto detector = std::make_shared<platform::vision::FakeBarcodeDetector>();
    detector->enqueue(platform::vision::FakeBarcodeDetector::Action([raise = fault.raise](std::stop_token) {
        raise();
        return std::vector<platform::vision::BarcodeObservation>{};
    }));
    return detector;
}

// Whether an error entry of the log mentions `text`.
inline bool errorLogged(const platform::LogCapture& log, const std::string& text) {
    const auto entries = log.entries();
    return std::any_of(entries.begin(), entries.end(), [&](const platform::LogEntry& entry) {
        return entry.level == platform::LogLevel::error && entry.redacted().find(text) != std::string::npos;
    });
}

}  // namespace corvane::test
