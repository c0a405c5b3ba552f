/*
 * Times single readings through the application's recovery entries, or through the image analyzer
 * alone, and returns text, outcome and time marks. The constructor puts in-memory settings and a
 * Tesseract recognizer in place and lets recognizer and analyzer share one engine pool. Each
 * reading notes the clock before the call, after it and once the lines are laid out, so layout
 * time can be told from recognition time.
 */
#include "bench/BenchmarkRecognition.h"

#include "Corvane/pipeline/requests/RecognitionRequestConfiguration.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "bench/ReadingStages.h"
#include "bench/StageTraceFile.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/vision/tesseract/TesseractBackEnd.h"

#include <memory>

namespace corvane::bench {
namespace {

constexpr const char* kLanguage = "en-US";
constexpr const char* kContext = "Benchmark reading";

std::shared_ptr<platform::desktop::UserDefaults> englishSettings() {
    auto settings = std::make_shared<platform::desktop::InMemoryUserDefaults>();
    settings->set(pipeline::SettingsKeys::recognitionLanguage().name(), std::string(kLanguage));
    return settings;
}

// The last mark reads the clock here, so this must be called after the layout is done; the caller
// takes the other two around the recognition alone.
std::vector<TraceEvent> marksAround(std::int64_t requested, std::int64_t returned) {
    return {{std::string(kReadingRequested), requested},
            {std::string(kReadingReturned), returned},
            {std::string(kReadingLaidOut), traceClockNanoseconds()}};
}

RecoveryReading readingOf(const TextRecognitionRecovery::Result& result) {
    RecoveryReading reading{{}, result.diagnostics.outcome, {}, {}};
    for (std::size_t index = 0; index < result.lines.size(); ++index) {
        reading.text += (index == 0 ? "" : "\n") + result.lines[index].text;
    }
    // With no lines the layout is not run and `laidOut` keeps its default value.
    if (!result.lines.empty()) reading.laidOut = pipeline::TextAnalyzer::fromLines(result.lines).makeTexts();
    return reading;
}

}  // namespace

// The members are built in the order the header declares them: values_ before settings_, pool_
// before the two that use it. Destruction runs the other way, so the recognizer is released before
// the settings.
BenchmarkRecognition::BenchmarkRecognition()
    : values_(englishSettings()),
      settings_(values_),
      pool_(platform::vision::makeEnginePool()),
      recognizer_(std::make_shared<platform::vision::TesseractRecognizer>(
          platform::vision::TesseractRecognizer::Options{{}, pool_, {}})),
      analyzer_(std::make_shared<platform::vision::TesseractImageAnalyzer>(pool_)) {}

// Writes the language into the settings on every call, before the clock starts, so the one left by
// an earlier reading has no effect.
RecoveryReading BenchmarkRecognition::read(RequestKind kind, std::span<const std::uint8_t> png,
                                           const std::string& language) const {
    // The requests take their languages from the settings, as the application's do.
    values_->set(pipeline::SettingsKeys::recognitionLanguage().name(), language);
    const auto requested = traceClockNanoseconds();
    const auto result = kind == RequestKind::older
                            ? TextRecognitionRecovery::recognize(png, pipeline::makeLegacyTextRequest(), language,
                                                                 kContext, nullptr)
                            : TextRecognitionRecovery::recognize(png, pipeline::makeTextRequest(), language,
                                                                 kContext, nullptr);
    const auto returned = traceClockNanoseconds();
    auto reading = readingOf(result);
    reading.marks = marksAround(requested, returned);
    return reading;
}

RecoveryReading BenchmarkRecognition::analyze(std::span<const std::uint8_t> png, const std::string& language) const {
    const auto requested = traceClockNanoseconds();
    RecoveryReading reading;
    // The analyzer gives plain text and no lines, so `laidOut` stays at its default and the last
    // two marks follow each other directly.
    reading.text = analyzer_->analyze(png, {language}, {});
    const auto returned = traceClockNanoseconds();
    reading.outcome = reading.text.empty() ? "no text" : "succeeded";
    reading.marks = marksAround(requested, returned);
    return reading;
}

}  // namespace corvane::bench
