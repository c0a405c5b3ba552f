/*
 * Runs an import as one capture operation: the caller's thread claims it, a pool worker does the
 * decoding and reading, and the results are delivered on the main thread. An image goes through
 * the code search first and is read for text only when that yields none; a PDF is counted, then
 * rendered and read page by page. Errors of a text reading travel as values to the method that
 * presents them. Whichever way the work ends, runImport posts the finish of the operation, which
 * lets the next one begin.
 */
#include "Corvane/pipeline/import/ContinuityReceiver.h"

#include "Corvane/helpers/PdfPages.h"
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/delivery/NoTextDetected.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/import/ImportLog.h"
#include "Corvane/pipeline/recognition/BarcodePayloadText.h"
#include "Corvane/pipeline/recognition/RecognizeUserImage.h"
#include "Corvane/pipeline/recognition/UnexpectedWorkerError.h"
#include "Corvane/pipeline/recovery/PresentRecognitionFailure.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/vision/DefaultBarcodeDetector.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/SharedImageDecoding.h"

#include <QStringList>

#include <variant>

namespace corvane::pipeline {
namespace {

// A reading's text, none when it found nothing, or the error it ended with.
using Reading = std::variant<std::optional<std::string>, platform::ErrorPtr>;

Reading readText(const ContinuityReceiver::Data& image, const std::stop_token& stopToken) {
    // This runs on the import's worker, so the setting is fetched through the main thread. It is
    // fetched per reading: a change during a PDF import applies from the next page on.
    const bool keepLineBreaks = platform::onMainThread([] { return SettingsKeys::lineSettings().value(); }, stopToken);
    try {
        return RecognitionActivity::run("Corvane text recognition", [&] {
            return TextRecognition::recognizeUserImage(image, keepLineBreaks, nullptr, stopToken);
        });
    } catch (const platform::Error&) {
        return platform::currentError();
    }
}

// Blanks are no text: a clipboard full of spaces helps nobody.
std::optional<QString> visibleText(const std::optional<std::string>& text) {
    if (!text || !TextRecognition::hasVisibleText(*text)) return std::nullopt;
    return QString::fromStdString(*text);
}

// Main thread, like everything below.
void copySpeakAndConfirm(const QString& text) {
    Clipboard::copyToClipboard(text);
    Clipboard::speakRecognizedText(text);
    // The setting mutes only this confirmation; the HUDs for failures and for images without text
    // appear regardless.
    if (!SettingsKeys::disableSuccessNotifications().value()) {
        showHUD(QStringLiteral("Copied to Clipboard"), QStringLiteral("👍"), 180);
    }
}

// showHUD only queues the HUD on the main executor, so searchCodes may call this straight from the
// worker.
void showFailed() { showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180); }

void presentFailure(platform::ErrorPtr error, const std::stop_token& stopToken) {
    platform::onMainThread([error = std::move(error)] { TextRecognition::presentRecognitionFailure(*error); },
                           stopToken);
}

// Unlike a document without text, an image without text does not go through handleNoTextDetected,
// so it cannot bring up the troubleshooting alert.
void deliverImageText(const std::optional<QString>& text) {
    CaptureActivity::shared().hideProgress();
    if (text) {
        copySpeakAndConfirm(*text);
    } else {
        showHUD(QStringLiteral("No Data Detected"), QStringLiteral("🚫"), 180);
    }
}

// The list holds only pages with visible text, so it is empty when no page had any, and also when
// the pages that might have had some were skipped. Three pages reading "A", blank and "B" arrive
// as two entries and are copied as "A", a line break and "B".
void deliverPageTexts(const QStringList& texts) {
    if (texts.isEmpty()) {
        // This call takes the progress down itself, hence the return before hideProgress.
        handleNoTextDetected();
        return;
    }
    CaptureActivity::shared().hideProgress();
    SettingsKeys::textNoDetectedCount().set(0);
    copySpeakAndConfirm(texts.join(u'\n'));
}

// The document's pages, opened only to be counted: each is rendered apart from the program.
std::variant<int, helpers::PdfRefusal> pageCount(const ContinuityReceiver::Data& pdf) {
    const auto opened = helpers::PdfPages::open(pdf);
    if (const auto* refusal = std::get_if<helpers::PdfRefusal>(&opened)) return *refusal;
    return std::get<helpers::PdfPages>(opened).count();
}

// The rendering of page `index` (called `page` in the log) to read, or none when it ran out of
// time and is skipped. A page whose rendering failed otherwise is read as empty data, like one
// poppler could not render.
std::optional<helpers::PngData> pageToRead(const ContinuityReceiver::Data& pdf, int index, const std::string& page,
                                           const helpers::PdfPageProgram& program, const std::stop_token& stopToken) {
    auto rendered = helpers::renderPdfPageApart(pdf, index, program, stopToken);
    const auto* missing = std::get_if<helpers::PdfPageNotRendered>(&rendered);
    if (missing == nullptr) return std::move(std::get<helpers::PngData>(rendered));
    if (missing->outOfTime) {
        importLog().notice({page, " is skipped: ", missing->reason});
        return std::nullopt;
    }
    importLog().error({page, " did not render: ", missing->reason});
    return helpers::PngData{};
}

// A document that is no PDF with pages holds no text; one too large to read is a failure.
void refuse(helpers::PdfRefusal refusal) {
    if (refusal == helpers::PdfRefusal::notAPdfWithPages) {
        handleNoTextDetected();
        return;
    }
    CaptureActivity::shared().hideProgress();
    showFailed();
}

}  // namespace

ContinuityReceiver& ContinuityReceiver::shared() {
    static ContinuityReceiver receiver;
    return receiver;
}

void ContinuityReceiver::importImage(Data image) {
    // The bytes move into the closure because this method returns before the worker reads them.
    // The receiver is captured as a bare pointer and must outlive the import, which the static one
    // of shared() does.
    runImport([this, image = std::move(image)](const std::stop_token& stopToken) { handle(image, stopToken); });
}

void ContinuityReceiver::importPages(Data pdf) {
    runImport([this, pdf = std::move(pdf)](const std::stop_token& stopToken) { handlePages(pdf, stopToken); });
}

void ContinuityReceiver::runImport(std::function<void(const std::stop_token&)> work) {
    auto& activity = CaptureActivity::shared();
    const auto id = activity.beginSelection();
    // Without an id another operation is under way, and the import is dropped, not queued.
    if (!id) return;
    activity.beginRecognition(*id, true);
    platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
        .submit([work = std::move(work), id = *id](std::stop_token stopToken) {
            try {
                work(stopToken);
            } catch (const platform::Error&) {
                // Only a cancellation gets here, and a cancelled import says nothing.
            } catch (...) {
                logUnexpectedWorkerError("An import");
                platform::mainExecutor().post([] {
                    CaptureActivity::shared().hideProgress();
                    showFailed();
                });
            }
            // Posted outside the try block, so it follows success, cancellation and unexpected
            // errors alike. Without it the activity would stay claimed and later imports would be
            // turned away.
            platform::mainExecutor().post([id] { CaptureActivity::shared().finish(id); });
        });
}

void ContinuityReceiver::handle(const Data& image, const std::stop_token& stopToken) {
    // A large photo takes long to decode: the code search and the text reading share one decoding.
    const platform::vision::SharedImageDecoding decodedOnce;
    const auto search = searchCodes(image, stopToken);
    if (search == CodeSearch::found) {
        // onMainThread hands back its call's result, so the worker waits here while deliverCodes
        // reads and clears recognizedText. That waiting is what lets the field do without a lock.
        platform::onMainThread([this] { deliverCodes(); }, stopToken);
        return;
    }
    // The text reading decodes the image with the same decoders: an image they refused is
    // not decoded a second time, however long the first took. "Failed" has been shown.
    if (search == CodeSearch::undecodable) {
        platform::onMainThread([] { CaptureActivity::shared().hideProgress(); }, stopToken);
        return;
    }
    auto reading = readText(image, stopToken);
    if (auto* error = std::get_if<platform::ErrorPtr>(&reading)) {
        presentFailure(std::move(*error), stopToken);
        return;
    }
    platform::onMainThread(
        [text = visibleText(std::get<std::optional<std::string>>(reading))] { deliverImageText(text); }, stopToken);
}

void ContinuityReceiver::deliverCodes() {
    CaptureActivity::shared().hideProgress();
    if (recognizedText) copySpeakAndConfirm(*recognizedText);
    recognizedText.reset();
}

void ContinuityReceiver::handlePages(const Data& pdf, const std::stop_token& stopToken) {
    const auto counted = pageCount(pdf);
    if (const auto* refusal = std::get_if<helpers::PdfRefusal>(&counted)) {
        platform::onMainThread([refusal = *refusal] { refuse(refusal); }, stopToken);
        return;
    }
    const int count = std::get<int>(counted);
    QStringList texts;
    int pagesOutOfTime = 0;
    for (int index = 0; index < count; ++index) {
        platform::checkCancellation(stopToken);
        const std::string page = "Page " + std::to_string(index + 1) + " of " + std::to_string(count);
        // The count is not reset by a page that renders, so the slow pages need not be neighbours.
        // With a limit of 2 and pages 1 and 4 of 10 out of time, the loop stops at page 5 before
        // rendering it, and the texts of pages 2 and 3 are still delivered.
        if (pagesOutOfTime == kMaximumPdfPagesOutOfTime) {
            importLog().notice({page, " and those after it are skipped: ", std::to_string(pagesOutOfTime),
                                " pages ran out of rendering time"});
            break;
        }
        const auto rendered = pageToRead(pdf, index, page, pageProgram, stopToken);
        if (!rendered) {
            ++pagesOutOfTime;
            continue;
        }
        auto reading = readText(*rendered, stopToken);
        if (auto* error = std::get_if<platform::ErrorPtr>(&reading)) {
            // The texts gathered so far are given up: a failure on page 5 leaves nothing of pages
            // 1 to 4 on the clipboard.
            presentFailure(std::move(*error), stopToken);
            return;
        }
        // A blank page adds no entry, so it leaves no empty line in the joined text.
        if (auto text = visibleText(std::get<std::optional<std::string>>(reading))) texts.append(*text);
    }
    platform::onMainThread([texts] { deliverPageTexts(texts); }, stopToken);
}

// An undecodable image and one without codes both come out as false; handle calls searchCodes
// directly because it must tell them apart.
bool ContinuityReceiver::detectBarcodes(const Data& image, const std::stop_token& stopToken) {
    return searchCodes(image, stopToken) == CodeSearch::found;
}

ContinuityReceiver::CodeSearch ContinuityReceiver::searchCodes(const Data& image, const std::stop_token& stopToken) {
    try {
        const auto observations = platform::vision::defaultBarcodeDetector()->detectBarcodes(image, stopToken);
        // Codes without text are stored as an empty string, which also replaces the payload of an
        // earlier search. The return below therefore tests for emptiness as well as presence.
        recognizedText = barcodePayloadText(observations).value_or(QString());
    } catch (const platform::CancellationError&) {
        // Handled ahead of the general error below, so that a stopped import does not show
        // "Failed".
        throw;
    } catch (const platform::Error& error) {
        showFailed();
        // The domain is compared along with the code, since the same number can mean something
        // else in another domain.
        if (error.domain() == platform::VNErrorDomain && error.code() == platform::vision::VNErrorInvalidImage) {
            return CodeSearch::undecodable;
        }
    }
    return recognizedText && !recognizedText->isEmpty() ? CodeSearch::found : CodeSearch::none;
}

}  // namespace corvane::pipeline
