#include "Corvane/pipeline/recognition/RecognizeCapturedText.h"

#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/delivery/DeliverRecognizedText.h"
#include "Corvane/pipeline/delivery/NoTextDetected.h"
#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"
#include "Corvane/pipeline/recovery/PresentRecognitionFailure.h"
#include "Corvane/pipeline/recognition/RecognizeUserImage.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/recognition/UnexpectedWorkerError.h"
#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"
#include "TextRecognitionSupport/recovery/VisionKitDiagnostics.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/StageTrace.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/ImageProperties.h"
#include "platform/vision/VNError.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace corvane::pipeline {
namespace {

using TextRecognition::ImageData;

double uptime() { return platform::executorClock().systemUptime(); }

std::int64_t millisecondsSince(double start) { return static_cast<std::int64_t>((uptime() - start) * 1000.0); }

// The whole file, or the error that stopped the reading.
ImageData readWholeFile(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) platform::throwPosixError(errno);
    ImageData data;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const int error = errno;
            ::close(descriptor);
            platform::throwPosixError(error);
        }
        if (count == 0) break;
        data.insert(data.end(), buffer, buffer + count);
    }
    ::close(descriptor);
    return data;
}

void failOnMain(platform::ErrorPtr error) {
    platform::onMainThread([error = std::move(error)] { TextRecognition::presentRecognitionFailure(*error); });
}

void deliverOrSayNoText(const std::string& transcript, bool keepLineBreaks) {
    if (!TextRecognition::hasVisibleText(transcript)) {
        platform::onMainThread([] {
            CaptureActivity::shared().hideProgress();
            handleNoTextDetected();
        });
        return;
    }
    auto text = QString::fromStdString(transcript);
    if (!keepLineBreaks) text.replace(u'\n', u' ');
    platform::onMainThread([text] { TextRecognition::deliverRecognizedText(text); });
}

bool readsWithAnalyzerFirst(const std::string& language) {
    return platform::CapabilityProfile::current().isAtLeast(14) &&
           std::find(visionKitFirstLanguages.begin(), visionKitFirstLanguages.end(), language) !=
               visionKitFirstLanguages.end();
}

// The image analyzer alone, for Chinese, Japanese and Korean: it reads them better than the
// text requests. When it fails, the text requests get their turn, told what went wrong.
void readWithAnalyzerFirst(const ImageData& data, bool keepLineBreaks, const std::stop_token& stopToken) {
    const auto locales = preferredRecognitionLanguageIdentifiers();
    if (!platform::vision::imagePixelSize(data)) {
        failOnMain(platform::vision::makeVNError(platform::vision::VNErrorInvalidImage));
        return;
    }
    auto& gate = RecognitionExecutionGate::shared();
    const double waitStarted = uptime();
    std::optional<RecognitionExecutionGate::Guard> guard;
    try {
        guard.emplace(gate, gate.acquire(stopToken));
    } catch (const platform::Error&) {
        TextRecognition::recognizeAndDeliver(data, keepLineBreaks, platform::currentError(), stopToken);
        return;
    }
    const auto priority = RecognitionActivity::priorityDescription();
    const auto context = platform::onMainThread(
        [waitStarted, priority] {
            return TextRecognition::traceDescription(millisecondsSince(waitStarted), "VisionKit user OCR", priority);
        },
        stopToken);
    const double analysisStarted = uptime();
    std::string transcript;
    try {
        transcript = platform::vision::defaultImageAnalyzer()->analyze(data, locales, stopToken);
    } catch (const platform::Error&) {
        guard.reset();
        TextRecognition::recognizeAndDeliver(data, keepLineBreaks, platform::currentError(), stopToken);
        return;
    }
    guard.reset();
    auto diagnostics = TextRecognitionRecovery::visionKitDiagnostics(
        data, "VisionKit", TextRecognition::hasVisibleText(transcript), millisecondsSince(analysisStarted), context);
    platform::onMainThread([diagnostics = std::move(diagnostics)] { TextRecognition::state().lastDiagnostics = diagnostics; });
    deliverOrSayNoText(transcript, keepLineBreaks);
}

}  // namespace

void recognizeScreenshotFile(const std::filesystem::path& captureFile, const std::stop_token& stopToken) {
    ImageData data;
    try {
        data = readWholeFile(captureFile);
    } catch (const platform::Error&) {
        failOnMain(platform::currentError());
        return;
    }
    platform::traceStage("corvane.file-read");
    const bool keepLineBreaks = platform::onMainThread(
        [] { return captureLineBreaksOverride.value_or(SettingsKeys::lineSettings().value()); }, stopToken);
    if (readsWithAnalyzerFirst(SettingsKeys::recognitionLanguage().value())) {
        readWithAnalyzerFirst(data, keepLineBreaks, stopToken);
    } else {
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
                platform::mainExecutor().post([error = logUnexpectedWorkerError("A text capture")] {
                    TextRecognition::presentRecognitionFailure(*error);
                });
            }
            platform::mainExecutor().post(done);
        });
}

}  // namespace corvane::pipeline
