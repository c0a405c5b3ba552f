#pragma once

#include "bench/CaptureTrace.h"
#include "bench/CharacterErrorRate.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::bench {

// What the capture benchmark measured for one area of text.
struct CaptureCaseFigures {
    std::string name;
    int width = 0;
    int height = 0;
    std::size_t expectedCharacters = 0;
    // Per capture, from the stage trace (empty times for a program that writes none).
    std::vector<CaptureTimes> captures;
    // Per capture, as the benchmark saw it: from the end of its drag to the clipboard change.
    std::vector<double> seenTotals;
    // Our engine, warm, on the pixels of the captures' file.
    std::vector<double> warmReadings;
    // The shell pipeline grab | tesseract | xclip, start to clipboard change.
    std::vector<double> pipelineRuns;
    // Summed over the captures / the pipeline's runs.
    CharacterErrors ourErrors;
    CharacterErrors pipelineErrors;
    // What went wrong, when something did.
    std::vector<std::string> notes;
};

// The targets of one case, from the medians: none where a figure is missing.
struct CaptureTargets {
    std::optional<double> total;          // release to clipboard: traced, else seen
    std::optional<double> warm;
    std::optional<double> pipeline;
    std::optional<bool> withinWarmEngine;  // total <= warm + 30 ms
    std::optional<bool> withinPipeline;    // total <= 0.4 x pipeline
};

inline constexpr double kWarmEngineAllowance = 30.0;
inline constexpr double kPipelineShare = 0.4;

CaptureTargets captureTargets(const CaptureCaseFigures& figures);

// The median of each present value, none when no capture has it.
std::optional<double> medianOf(const std::vector<std::optional<double>>& values);

// Per case: the median of every stage, the totals, the warm engine's and the pipeline's
// times, the error rates and the targets as "met", "missed" or "n/a"; then every target
// over all cases.
void printCaptureReport(std::ostream& out, const std::vector<CaptureCaseFigures>& cases);

}  // namespace corvane::bench
