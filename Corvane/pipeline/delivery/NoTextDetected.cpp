/*
 * Answers a reading without text with either a brief HUD or a modal alert, chosen by a count kept
 * in the settings. The count rises here and deliverRecognizedText sets it back to zero; answering
 * the alert does not.
 */
#include "Corvane/pipeline/delivery/NoTextDetected.h"

#include "Corvane/pipeline/capture/Permission.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/Desktop.h"
#include "platform/foundation/MainExecutor.h"

namespace corvane::pipeline {

void handleNoTextDetected() {
    CaptureActivity::shared().hideProgress();
    const auto& count = SettingsKeys::textNoDetectedCount();
    const auto emptyReadings = count.value();
    // The count holds the earlier empty readings: 0 and 1 show the HUD and become 1 and 2, and at
    // 2 the alert comes. It then stays at 2, so each further empty reading brings the alert again.
    if (emptyReadings > 1) {
        // Posted so that this call returns before the modal alert blocks, letting the caller
        // finish its own work.
        platform::mainExecutor().post(presentScreenRecordingTroubleshooting);
        return;
    }
    count.set(emptyReadings + 1);
    announceForVoiceOver(QStringLiteral("No Text Detected"));
    showHUD(QStringLiteral("No Text Detected"), QStringLiteral("🚫"), 180);
}

void presentScreenRecordingTroubleshooting() {
    const platform::desktop::Alert alert{
        .messageText = QStringLiteral("There is an issue with Corvane's Screen Recording permissions that is causing "
                                      "the 'No Text Detected' error. Please follow the steps below to fix it:"),
        .informativeText = QStringLiteral("1. Click the 'Open System Settings' button below.\n"
                                          "2. Locate Corvane in the list.\n"
                                          "3. Toggle the permission on/off to reset.\n"
                                          "4. Restart your Mac."),
        .buttons = {QStringLiteral("Cancel"), QStringLiteral("Open System Settings")},
        .style = platform::desktop::AlertStyle::critical,
    };
    const auto& desktop = platform::desktop::Desktop::services();
    // Waits for the answer; anything but the second button leaves the program running.
    if (desktop.alerts->runModal(alert) != platform::desktop::alertSecondButtonReturn) return;
    // Asked for before quitting, while the program is still there to ask.
    PrivacySettingsPane::open(Permission::PrivacySettingsPane::screenCapture);
    desktop.terminateApplication();
}

}  // namespace corvane::pipeline
