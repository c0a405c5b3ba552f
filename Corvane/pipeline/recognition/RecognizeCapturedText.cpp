/*
 * Takes a text capture from file to result on a pool worker, by one of two routes chosen from the
 * capability level and the recognition language. One route asks the image analyzer first and
 * passes its error on to the text requests if it fails; the other starts with the text requests.
 * Both recognize while holding the shared execution gate, so the first must let go of it before it
 * falls back. What the user sees at the end is shown on the main thread.
 */
#include "Corvane/pipeline/recognition/RecognizeCapturedText.h"

#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/recognition/ReadCaptureFile.h"
#include "Corvane/pipeline/recognition/RecognizeUserImage.h"
#include "Corvane/pipeline/recognition/UnexpectedWorkerError.h"
#include "Corvane/pipeline/recovery/PresentRecognitionFailure.h"
#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"
#include "TextRecognitionSupport/recovery/VisionKitDiagnostics.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/StageTrace.h"
#include "platform/foundation/Stopwatch.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/ImageProperties.h"
#include "platform/vision/VNError.h"

#include <algorithm>
#include <optional>

namespace corvane::pipeline {
namespace {

using TextRecognition::ImageData;

void failOnMain(platform::ErrorPtr error) {
    platform::onMainThread([error = std::move(error)] { TextRecognition::presentRecognitionFailure(*error); });
}

// Needs a capability level of at least 14 and an exact match in the list: "ja-JP" qualifies, a
// bare "ja" does not.
bool readsWithAnalyzerFirst(const std::string& language) {
    return platform::CapabilityProfile::current().isAtLeast(14) &&
           std::find(visionKitFirstLanguages.begin(), visionKitFirstLanguages.end(), language) !=
               visionKitFirstLanguages.end();
}

// The image analyzer alone, for Chinese, Japanese and Korean: it reads them better than the
// text requests. When it fails, the text requests get their turn, told what went wrong.
void readWithAnalyzerFirst(const ImageData& data, bool keepLineBreaks, const std::stop_token& stopToken) {
    const auto locales = preferredRecognitionLanguageIdentifiers();
    // Checked before the wait at the gate, so data without a readable pixel size fails at once
    // instead of queueing first.
    if (!platform::vision::imagePixelSize(data)) {
        failOnMain(platform::vision::makeVNError(platform::vision::VNErrorInvalidImage));
        return;
    }
    auto& gate = RecognitionExecutionGate::shared();
    const platform::Stopwatch wait;
    // Optional so that the gate can be released before the end of the function.
    // recognizeAndDeliver acquires the same gate and must not be called while this reading still
    // holds it.
    std::optional<RecognitionExecutionGate::Guard> guard;
    try {
        guard.emplace(gate, gate.acquire(stopToken));
    } catch (const platform::Error&) {
        // Passing the error as the prior one also keeps recognizeUserImage from trying the
        // analyzer after a failure of the text requests.
        TextRecognition::recognizeAndDeliver(data, keepLineBreaks, platform::currentError(), stopToken);
        return;
    }
    // Read here because the closure below runs on the main thread, and the priority to describe is
    // the worker's.
    const auto priority = RecognitionActivity::priorityDescription();
    const auto context = platform::onMainThread(
        [wait, priority] {
            return TextRecognition::traceDescription(wait.elapsedMilliseconds(), "VisionKit user OCR", priority);
        },
        stopToken);
    const platform::Stopwatch analysis;
    std::string transcript;
    try {
        transcript = platform::vision::defaultImageAnalyzer()->analyze(data, locales, stopToken);
    } catch (const platform::Error&) {
        guard.reset();
        TextRecognition::recognizeAndDeliver(data, keepLineBreaks, platform::currentError(), stopToken);
        return;
    }
    // The gate is released before the record and the delivery, so the next reading need not wait
    // for them.
    guard.reset();
    auto diagnostics = TextRecognitionRecovery::visionKitDiagnostics(
        data, "VisionKit", TextRecognition::hasVisibleText(transcript), analysis.elapsedMilliseconds(), context);
    platform::onMainThread([diagnostics = std::move(diagnostics)] { TextRecognition::state().lastDiagnostics = diagnostics; });
    // Each line feed becomes one space, so "a\n\nb" turns into "a  b" with two spaces.
    if (!keepLineBreaks) std::replace(transcript.begin(), transcript.end(), '\n', ' ');
    TextRecognition::deliverOrSayNoText(transcript);
}

}  // namespace

void recognizeScreenshotFile(const std::filesystem::path& captureFile, const std::stop_token& stopToken) {
    ImageData data;
    try {
        data = readCaptureFile(captureFile);
    } catch (const platform::Error&) {
        failOnMain(platform::currentError());
        return;
    }
    platform::traceStage("corvane.file-read");
    // A capture's own override wins over the saved setting: with the override false and the
    // setting true, the lines are joined.
    const bool keepLineBreaks = platform::onMainThread(
        [] { return captureLineBreaksOverride.value_or(SettingsKeys::lineSettings().value()); }, stopToken);
    if (readsWithAnalyzerFirst(SettingsKeys::recognitionLanguage().value())) {
        readWithAnalyzerFirst(data, keepLineBreaks, stopToken);
    } else {
        // The null error says that no analyzer try came before, which leaves the analyzer
        // available as the fallback.
        TextRecognition::recognizeAndDeliver(data, keepLineBreaks, nullptr, stopToken);
    }
}

void recognizeCapturedText(const std::filesystem::path& captureFile, std::function<void()> done) {
    platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
        .submit([captureFile, done = std::move(done)](std::stop_token stopToken) {
            try {
                RecognitionActivity::run("Corvane text capture",
                                         [&] { recognizeScreenshotFile(captureFile, stopToken); });
            } catch (const platform::Error&) {
                // Only a cancellation gets here, and a cancelled capture says nothing.
            } catch (...) {
                // Failures of the reading itself are presented inside recognizeScreenshotFile, so
                // this alert is left for exceptions that are not platform errors.
                platform::mainExecutor().post([error = logUnexpectedWorkerError("A text capture")] {
                    TextRecognition::presentRecognitionFailure(*error);
                });
            }
            platform::mainExecutor().post(done);
        });
}

}  // namespace corvane::pipeline
