#include "bench/BenchmarkRecognition.h"

#include "Corvane/pipeline/requests/RecognitionRequestConfiguration.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "bench/ReadingStages.h"
#include "bench/StageTraceFile.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"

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

RecoveryReading readingOf(const TextRecognitionRecovery::Result& result) {
    RecoveryReading reading{{}, result.diagnostics.outcome, {}, {}};
    for (std::size_t index = 0; index < result.lines.size(); ++index) {
        reading.text += (index == 0 ? "" : "\n") + result.lines[index].text;
    }
    if (!result.lines.empty()) reading.laidOut = pipeline::TextAnalyzer::fromLines(result.lines).makeTexts();
    return reading;
}

}  // namespace

BenchmarkRecognition::BenchmarkRecognition()
    : settings_(englishSettings()), recognizer_(std::make_shared<platform::vision::TesseractRecognizer>()) {}

RecoveryReading BenchmarkRecognition::read(RequestKind kind, std::span<const std::uint8_t> png) const {
    const auto requested = traceClockNanoseconds();
    const auto result = kind == RequestKind::older
                            ? TextRecognitionRecovery::recognize(png, pipeline::makeLegacyTextRequest(), kLanguage,
                                                                 kContext, nullptr)
                            : TextRecognitionRecovery::recognize(png, pipeline::makeTextRequest(), kLanguage,
                                                                 kContext, nullptr);
    const auto returned = traceClockNanoseconds();
    auto reading = readingOf(result);
    reading.marks = {{std::string(kReadingRequested), requested},
                     {std::string(kReadingReturned), returned},
                     {std::string(kReadingLaidOut), traceClockNanoseconds()}};
    return reading;
}

}  // namespace corvane::bench
