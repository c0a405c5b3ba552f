/*
 * Runs a code capture in two halves: a pool worker reads and scans the file, and the main thread
 * tells the user how it ended. The worker hands one variant, observations or an error, from
 * detection to delivery, so an ordinary failure travels as a value and exceptions are left for
 * cancellation and for faults no step expected. The completion callback is posted to the main
 * executor as the worker's last step.
 */
#include "Corvane/pipeline/recognition/ReadBarcodes.h"

#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/delivery/OpenFirstLink.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/feedback/VoiceOverStatus.h"
#include "Corvane/pipeline/recognition/BarcodePayloadText.h"
#include "Corvane/pipeline/recognition/ReadCaptureFile.h"
#include "Corvane/pipeline/recognition/UnexpectedWorkerError.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/SystemSounds.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/vision/DefaultBarcodeDetector.h"

#include <variant>

namespace corvane::pipeline {
namespace {

using Observations = std::vector<platform::vision::BarcodeObservation>;

// The codes in the capture file, or the error that kept them from being read.
std::variant<Observations, platform::ErrorPtr> detectInFile(const std::filesystem::path& captureFile,
                                                            const std::stop_token& stopToken) {
    try {
        const auto data = readCaptureFile(captureFile);
        return platform::vision::defaultBarcodeDetector()->detectBarcodes(data, stopToken);
    } catch (const platform::Error&) {
        // currentError takes the exception being handled, so it has to be called inside this
        // block. A cancellation raised while detecting comes back this way too, and deliverOnMain
        // tells it apart.
        return platform::currentError();
    }
}

void deliverOnMain(std::variant<Observations, platform::ErrorPtr> outcome, const std::stop_token& stopToken) {
    if (auto* error = std::get_if<platform::ErrorPtr>(&outcome)) {
        // A cancelled capture says nothing.
        if (dynamic_cast<const platform::CancellationError*>(error->get()) != nullptr) return;
        platform::onMainThread([error = std::move(*error)] { reportBarcodeFailure(*error); }, stopToken);
        return;
    }
    platform::onMainThread(
        [observations = std::get<Observations>(std::move(outcome))] { deliverBarcodeResults(observations); },
        stopToken);
}

void sayNoCodeDetected() {
    announceForVoiceOver(QStringLiteral("No QR or Bar Code Detected"));
    showHUD(QStringLiteral("No QR/Bar Code Detected"), QStringLiteral("🚫"), 180);
}

}  // namespace

// The path and the callback are captured by value because the worker may run after the caller's
// arguments are gone.
void readBarcodes(const std::filesystem::path& captureFile, std::function<void()> done) {
    platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
        .submit([captureFile, done = std::move(done)](std::stop_token stopToken) {
            try {
                deliverOnMain(detectInFile(captureFile, stopToken), stopToken);
            } catch (const platform::Error&) {
                // Only a cancellation gets here, and a cancelled capture says nothing.
            } catch (...) {
                // The capture initializer runs here on the worker, while the exception is still
                // being handled and can be read. Only the report moves to the main thread.
                platform::mainExecutor().post(
                    [error = logUnexpectedWorkerError("A code capture")] { reportBarcodeFailure(*error); });
            }
            // Reached from the normal end and from both catch blocks, so the capture also ends
            // when nothing was shown. An unexpected error's report is posted ahead of it.
            platform::mainExecutor().post(done);
        });
}

void deliverBarcodeResults(const std::vector<platform::vision::BarcodeObservation>& observations) {
    // Codes holding "A", "B" and "A" again give the single text "A\nB", and that whole text is
    // what the link search, the clipboard and the speech receive.
    const auto text = barcodePayloadText(observations);
    if (!text) {
        sayNoCodeDetected();
        return;
    }
    openFirstLink(*text);
    Clipboard::copyToClipboard(*text);
    Clipboard::speakRecognizedText(*text);
    const auto& sounds = platform::desktop::Desktop::services().sounds;
    if (sounds && isVoiceOverRunning()) sounds->play(QString::fromLatin1(kBarcodesCopiedSound));
    // The setting silences only the HUD; the link, the copy, the speech and the sound have had
    // their turn by now.
    if (SettingsKeys::disableSuccessNotifications().value()) return;
    showHUD(QStringLiteral("Copied to Clipboard"), QStringLiteral("👍"), 180);
}

void reportBarcodeFailure(const platform::Error&) {
    announceForVoiceOver(QStringLiteral("Something went Wrong"));
    showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
}

}  // namespace corvane::pipeline
