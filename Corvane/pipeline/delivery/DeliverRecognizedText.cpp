/*
 * Takes a found text through clipboard, speech and link opening in turn, then confirms the copy
 * unless the user turned that off.
 */
#include "Corvane/pipeline/delivery/DeliverRecognizedText.h"

#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/delivery/OpenFirstLink.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/foundation/StageTrace.h"

namespace corvane::pipeline {

void TextRecognition::deliverRecognizedText(const QString& text) {
    CaptureActivity::shared().hideProgress();
    // handleNoTextDetected counts in this setting; zero allows two plain HUDs again before its
    // alert.
    SettingsKeys::textNoDetectedCount().set(0);
    // With history on, the clipboard gets the accumulated text, while speech and the link check
    // still get this reading alone.
    Clipboard::copyToClipboard(text);
    platform::traceStage("corvane.clipboard");
    Clipboard::speakRecognizedText(text);
    openRecognizedLink(text);
    // Silences the announcement along with the HUD.
    if (SettingsKeys::disableSuccessNotifications().value()) return;
    announceForVoiceOver(QStringLiteral("Text Copied to Clipboard"));
    showHUD(QStringLiteral("Copied to Clipboard"), QStringLiteral("👍"), 180);
}

void TextRecognition::openRecognizedLink(const QString& text) { openFirstLink(text); }

}  // namespace corvane::pipeline
