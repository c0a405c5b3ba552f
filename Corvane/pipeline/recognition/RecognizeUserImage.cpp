/*
 * Carries one image through recognition and turns the outcome into delivered text, the no-text
 * handling or a failure alert. A reading waits at the execution gate, puts missing cache entries
 * back, runs the text requests and, after a recoverable failure that no analyzer try preceded,
 * asks the image analyzer. The cache copy is restored and updated while the gate is held; layout
 * and delivery come after its release. Shared state, such as the last diagnostics, is written on
 * the main thread.
 */
#include "Corvane/pipeline/recognition/RecognizeUserImage.h"

#include "Corvane/pipeline/delivery/DeliverRecognizedText.h"
#include "Corvane/pipeline/delivery/NoTextDetected.h"
#include "Corvane/pipeline/recovery/CacheUpkeep.h"
#include "Corvane/pipeline/recovery/PresentRecognitionFailure.h"
#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"
#include "Corvane/pipeline/requests/RecognitionRequestConfiguration.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "TextRecognitionSupport/recovery/VisionKitDiagnostics.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/StageTrace.h"
#include "platform/foundation/Stopwatch.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/ImageProperties.h"
#include "platform/vision/Language.h"

#include <QString>

#include <algorithm>
#include <cctype>

namespace corvane::pipeline::TextRecognition {
namespace {

using TextRecognitionRecovery::FallbackOutcome;

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, and a byte of a multi-byte UTF-8 character can be negative as a plain char.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The analyzer's transcript as the capture asked for it: its lines, or one line.
std::string withLineBreaksOrSpaces(std::string text, bool keepLineBreaks) {
    if (!keepLineBreaks) std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The detour through QString makes Unicode white space count as well, such as the no-break space
// or the ideographic space of Chinese and Japanese text.
std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

TextRecognitionRecovery::Result recognize(const ImageData& imageData, const std::string& context,
                                          const platform::ErrorPtr& priorError, const std::stop_token& stopToken) {
    const auto language = SettingsKeys::recognitionLanguage().value();
    // The two request types differ by capability level, but both go through the same recovery with
    // the same language, context and prior error.
    if (platform::CapabilityProfile::current().isAtLeast(15)) {
        return TextRecognitionRecovery::recognize(imageData, makeTextRequest(), language, context, priorError,
                                                  stopToken);
    }
    return TextRecognitionRecovery::recognize(imageData, makeLegacyTextRequest(), language, context, priorError,
                                              stopToken);
}

void storeLastDiagnostics(RecognitionDiagnostics diagnostics, const std::stop_token& stopToken) {
    platform::onMainThread([diagnostics = std::move(diagnostics)] { state().lastDiagnostics = diagnostics; },
                           stopToken);
}

// The languages of the user's list that the analyzer reads, in the user's order.
std::vector<std::string> analyzerLocales(const platform::vision::ImageAnalyzer& analyzer) {
    // Both sides are compared by normalized key, so a user's "en-US" matches a supported "en-GB",
    // since both become "en-", while "zh-Hans" and "zh-Hant" stay apart. The user's own identifier
    // is what gets passed on. The list is empty when nothing matches.
    std::vector<std::string> supported;
    for (const auto& language : analyzer.supportedTextRecognitionLanguages()) {
        supported.push_back(normalizedLanguageIdentifier(language));
    }
    std::vector<std::string> locales;
    for (const auto& identifier : preferredRecognitionLanguageIdentifiers()) {
        if (std::find(supported.begin(), supported.end(), normalizedLanguageIdentifier(identifier)) != supported.end()) {
            locales.push_back(identifier);
        }
    }
    return locales;
}

}  // namespace

bool hasVisibleText(const std::string& text) { return !trimmed(text).empty(); }

std::string normalizedLanguageIdentifier(const std::string& identifier) {
    const platform::vision::Language language(identifier);
    // An identifier without a language code stands in whole for the code, and a missing script
    // leaves the hyphen at the end, so keys keep one shape.
    return lowercased(language.languageCode().value_or(identifier)) + "-" + lowercased(language.script().value_or(""));
}

std::string layoutRecognizedLines(const TextAnalyzer& analyzer, bool keepLineBreaks) {
    // makeTexts yields both layouts; the wanted one is moved out of the local result instead of
    // being copied.
    auto texts = analyzer.makeTexts();
    return keepLineBreaks ? std::move(texts.withLineBreaks) : std::move(texts.joined);
}

FallbackReading recognizeWithVisionKitFallback(const ImageData& imageData, bool keepLineBreaks,
                                               const platform::Error& visionError, const std::stop_token& stopToken) {
    // When the analyzer cannot be tried, the text requests' error goes back as it came, with no
    // attempt recorded. It is cloned because the result must own its error, and visionError is
    // only a reference.
    if (!platform::CapabilityProfile::current().isAtLeast(14) || !platform::vision::imagePixelSize(imageData)) {
        return {{}, std::nullopt, visionError.clone()};
    }
    const auto analyzer = platform::vision::defaultImageAnalyzer();
    const auto locales = analyzerLocales(*analyzer);
    const platform::Stopwatch analysis;
    std::string transcript;
    try {
        transcript = analyzer->analyze(imageData, locales, stopToken);
    } catch (const platform::Error& error) {
        // A cancellation is returned as itself, so it is neither recorded as a failed attempt nor
        // replaced by the text requests' error.
        if (TextRecognitionRecovery::isCancellation(error)) return {{}, std::nullopt, error.clone()};
        try {
            TextRecognitionRecovery::recordFallbackAttempt(visionError, "VisionKit fallback",
                                                           analysis.elapsedMilliseconds(),
                                                           FallbackOutcome::failure(error.clone()));
        } catch (const platform::Error&) {
            // The exception being handled here is the one thrown by the recording, not the
            // analyzer's, and it becomes the error of the reading. If the recording returns
            // normally, the text requests' error below is used.
            return {{}, std::nullopt, platform::currentError()};
        }
        return {{}, std::nullopt, visionError.clone()};
    }
    // Taken before trimming and recording, so the time covers the analysis alone.
    const auto elapsed = analysis.elapsedMilliseconds();
    const auto text = trimmed(transcript);
    try {
        // A blank transcript still counts as a completed attempt, recorded as having no text. It
        // returns an empty string without an error, which ends in the no-text handling.
        auto diagnostics = TextRecognitionRecovery::recordFallbackAttempt(visionError, "VisionKit fallback", elapsed,
                                                                          FallbackOutcome::success(!text.empty()));
        // The text is trimmed before its line breaks are replaced, so "\nA\nB\n" becomes "A B"
        // without spaces at the ends.
        return {withLineBreaksOrSpaces(text, keepLineBreaks), std::move(diagnostics), nullptr};
    } catch (const platform::Error&) {
        return {{}, std::nullopt, platform::currentError()};
    }
}

std::optional<std::string> recognizeUserImage(const ImageData& imageData, bool keepLineBreaks,
                                              const platform::ErrorPtr& priorError, const std::stop_token& stopToken) {
    auto& gate = RecognitionExecutionGate::shared();
    const platform::Stopwatch wait;
    // Held through the restore, the recognition and the cache update. The guard also frees the
    // gate when one of those steps throws.
    RecognitionExecutionGate::Guard guard(gate, gate.acquire(stopToken));
    const auto priority = RecognitionActivity::priorityDescription();
    const auto context = platform::onMainThread(
        [wait, priority] { return traceDescription(wait.elapsedMilliseconds(), "user OCR", priority); },
        stopToken);
    // Has to come before the recognition, so that the requests find the restored entries. The
    // updateCacheCopy call after the reading then judges whether those entries worked.
    restoreCacheCopyIfNeeded(stopToken);

    std::optional<TextRecognitionRecovery::Result> result;
    try {
        platform::traceStage("corvane.recognition-started");
        result = recognize(imageData, context, priorError, stopToken);
        platform::traceStage("corvane.recognized");
    } catch (const platform::Error& error) {
        const bool recoverable = TextRecognitionRecovery::isRecoverable(error);
        // Only a recoverable failure is held against the cache, because this call may delete the
        // cache and its copy and start a new warm-up.
        if (recoverable) updateCacheCopy(false, stopToken);
        // A prior error means the analyzer has already had its turn, so the failure is rethrown
        // unchanged instead of asking it twice.
        if (!recoverable || priorError) {
            guard.release();
            throw;
        }
        auto fallback = recognizeWithVisionKitFallback(imageData, keepLineBreaks, error, stopToken);
        // The analyzer runs under the same hold of the gate as the text requests; only the record
        // and the result come after it.
        guard.release();
        if (fallback.diagnostics) storeLastDiagnostics(*fallback.diagnostics, stopToken);
        // raise throws, so the lines below run only when the analyzer gave a result.
        if (fallback.error) fallback.error->raise();
        platform::checkCancellation(stopToken);
        return fallback.text;
    }
    updateCacheCopy(true, stopToken);
    guard.release();
    platform::traceStage("corvane.cache-saved");
    // Stops a reading cancelled by now before its record is stored and its text is laid out.
    platform::checkCancellation(stopToken);
    storeLastDiagnostics(result->diagnostics, stopToken);
    if (result->lines.empty()) return std::nullopt;
    auto text = layoutRecognizedLines(TextAnalyzer::fromLines(result->lines), keepLineBreaks);
    platform::traceStage("corvane.laid-out");
    return text;
}

void recognizeAndDeliver(const ImageData& imageData, bool keepLineBreaks, const platform::ErrorPtr& priorError,
                         const std::stop_token& stopToken) {
    std::optional<std::string> text;
    try {
        text = RecognitionActivity::run("Corvane text recognition", [&] {
            return recognizeUserImage(imageData, keepLineBreaks, priorError, stopToken);
        });
    } catch (const platform::Error&) {
        // The error is taken in the capture initializer, on the worker, while the exception is
        // still being handled.
        platform::onMainThread([error = platform::currentError()] { presentRecognitionFailure(*error); });
        return;
    }
    deliverOrSayNoText(text);
}

void deliverOrSayNoText(const std::optional<std::string>& text) {
    // Blanks are only tested for, not removed: "  A " is delivered with its spaces.
    if (text && hasVisibleText(*text)) {
        platform::onMainThread([delivered = QString::fromStdString(*text)] { deliverRecognizedText(delivered); });
    } else {
        platform::onMainThread(handleNoTextDetected);
    }
}

}  // namespace corvane::pipeline::TextRecognition
