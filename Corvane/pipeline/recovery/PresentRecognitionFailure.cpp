/*
 * Turns the error of a user reading into a stored record, a log entry and at most one modal alert
 * at a time. The error is classified once into an offer, which picks the alert's text and buttons
 * and later helps decide what the first button means. The record is stored before the alert is
 * built, because the report behind the copy button is read back from that state. Two flags shared
 * with the relaunch code keep a second alert from opening over the first or during a relaunch.
 */
#include "Corvane/pipeline/recovery/PresentRecognitionFailure.h"

#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/recovery/DiagnosticsReport.h"
#include "Corvane/pipeline/recovery/FailureAlertState.h"
#include "Corvane/pipeline/recovery/RecognitionDiagnosticsCopyAction.h"
#include "Corvane/pipeline/recovery/RestartApplication.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/FailureLog.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/Desktop.h"

#include <memory>

namespace corvane::pipeline::TextRecognition {
namespace {

// canRestart comes from the class of the error, suggestClear from its diagnostics.
struct Offer {
    bool canRestart;
    bool suggestClear;
};

// The informative text before the support code, and the answering buttons.
platform::desktop::Alert failureAlert(const Offer& offer, const std::string& supportCode) {
    platform::desktop::Alert alert;
    alert.messageText = QStringLiteral("Text Recognition Failed");
    if (offer.suggestClear) {
        alert.informativeText = QStringLiteral(
            "Clearing Corvane’s recognition cache and restarting may resolve this issue. You can copy diagnostics to "
            "share with support.\n\nError code: ");
        alert.buttons = {QStringLiteral("Clear Cache and Restart"), QStringLiteral("Not Now")};
    } else if (offer.canRestart) {
        alert.informativeText = QStringLiteral(
            "Text recognition couldn’t finish. Restart Corvane and try again. You can copy diagnostics to share with "
            "support.\n\nError code: ");
        alert.buttons = {QStringLiteral("Restart Corvane"), QStringLiteral("Not Now")};
    } else {
        alert.informativeText = QStringLiteral(
            "Text recognition couldn’t finish. Please try again. You can copy diagnostics to share with support."
            "\n\nError code: ");
        alert.buttons = {QStringLiteral("OK")};
    }
    // The texts above all end in "Error code: ", so the code can simply be appended.
    alert.informativeText += QString::fromStdString(supportCode);
    return alert;
}

// presentRecognitionFailure has stored a record by now, so the joined report is the normal result;
// the bare record serves when the state holds none.
std::string reportToCopy(const RecognitionDiagnostics& diagnostics) {
    if (auto report = diagnosticsReport()) return std::move(*report);
    return diagnostics.report();
}

void withCopyButton(platform::desktop::Alert& alert, std::shared_ptr<const RecognitionDiagnosticsCopyAction> action) {
    // The button's closure shares ownership of the action, so the report lives for as long as the
    // closure does.
    alert.stayOpenButton = platform::desktop::AlertStayOpenButton{
        .title = QStringLiteral("Copy Diagnostics"),
        .toolTip = QStringLiteral("Copies technical error details without your image or recognized text."),
        .onPress = [action = std::move(action)] { return action->copyDiagnostics(); },
    };
}

void runFailureAlert(const RecognitionDiagnostics& diagnostics, const Offer& offer) {
    auto alert = failureAlert(offer, diagnostics.supportCode());
    // The report becomes text before the alert opens, so a warm-up that ends while it is up does
    // not change what gets copied.
    withCopyButton(alert, std::make_shared<const RecognitionDiagnosticsCopyAction>(reportToCopy(diagnostics)));
    const auto response = platform::desktop::Desktop::services().alerts->runModal(alert);
    // A lone OK is a first button too, so the response is not enough: with canRestart false, OK
    // leads to the HUD just as Not Now does.
    if (response == platform::desktop::alertFirstButtonReturn && offer.canRestart) {
        restartApplication(offer.suggestClear);
    } else {
        showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
    }
}

}  // namespace

void presentRecognitionFailure(const platform::Error& error) {
    // Comes before the cancellation check, so that a cancelled reading takes its progress display
    // down as well.
    CaptureActivity::shared().hideProgress();
    if (TextRecognitionRecovery::isCancellation(error)) return;

    const RecognitionDiagnostics diagnostics = TextRecognitionRecovery::diagnosticsForError(error);
    state().lastDiagnostics = diagnostics;
    TextRecognitionRecovery::logFailure(diagnostics);
    const Offer offer{TextRecognitionRecovery::isComputeFailure(error), diagnostics.isCacheResetSuggested()};
    auto& current = failureAlertState();
    if (current.isShowingFailureAlert || current.isRestarting) return;

    current.isShowingFailureAlert = true;
    announceForVoiceOver(QStringLiteral("Capture Text Failed"));
    runFailureAlert(diagnostics, offer);
    // When a restart was chosen, restartApplication has set isRestarting by now, so no gap opens
    // between the two flags.
    current.isShowingFailureAlert = false;
}

}  // namespace corvane::pipeline::TextRecognition
