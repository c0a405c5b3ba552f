#pragma once

#include "Corvane/pipeline/layout/TextAnalyzer.h"
#include "bench/CaptureTrace.h"
#include "platform/desktop/UserDefaults.h"
#include "platform/vision/Recognizer.h"
#include "platform/vision/tesseract/TesseractImageAnalyzer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace corvane::bench {

enum class RequestKind { older, newer };

// What one reading through the recovery entry gave.
struct RecoveryReading {
    std::string text;     // the lines in their order, joined by "\n"
    std::string outcome;  // the run's record: "succeeded", "recovered" or "no text"
    pipeline::TextAnalyzer::Texts laidOut;  // the lines through the application's text layout
    std::vector<TraceEvent> marks;           // the reading's steps as the benchmark saw them (ReadingStages.h)
};

// Readings as the application makes them: the Tesseract back end as the default
// recognizer, requests built from the settings by the pipeline, and the recovery entry of
// each request kind, and the back end's image analyzer (what a capture in Chinese,
// Japanese or Korean reads with first). The settings are in memory, with English as the
// recognition language unless a reading asks for another, so the figures do not depend on
// the machine's locale. One object at a time; it restores the previous recognizer and
// settings when it goes.
class BenchmarkRecognition {
public:
    BenchmarkRecognition();

    // Throws what the recovery entry throws (a RecognitionFailure when it gives up).
    RecoveryReading read(RequestKind kind, std::span<const std::uint8_t> png,
                         const std::string& language = "en-US") const;

    // The analyzer's transcript of `png` with `language` as its locale ("no text" as the
    // outcome when it is empty, "succeeded" otherwise); throws what the analyzer throws.
    RecoveryReading analyze(std::span<const std::uint8_t> png, const std::string& language) const;

private:
    std::shared_ptr<platform::desktop::UserDefaults> values_;
    platform::desktop::ScopedStandardUserDefaults settings_;
    std::shared_ptr<platform::vision::EnginePool> pool_;
    platform::vision::ScopedDefaultRecognizer recognizer_;
    std::shared_ptr<platform::vision::TesseractImageAnalyzer> analyzer_;
};

}  // namespace corvane::bench
