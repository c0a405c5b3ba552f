#include "Corvane/pipeline/delivery/Clipboard.h"

#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/SpeechSynthesizer.h"

namespace corvane::pipeline {

std::shared_ptr<platform::desktop::SpeechSynthesizer> speechSynthesizer;

void Clipboard::copyToClipboard(const QString& text) {
    auto& pasteboard = *platform::desktop::Desktop::services().pasteboard;
    pasteboard.clearContentsAndDeclareString();
    if (SettingsKeys::keepHistoryKey().value()) {
        // The count after our own clear is the one the clipboard keeps while it holds our text,
        // so a paste can later tell whether what it pastes is still the accumulated text.
        SettingsKeys::lastPasteboardChangeCount().set(pasteboard.changeCount());
        appendToAdditiveClipboard(text);
        pasteboard.setString(QString::fromStdString(SettingsKeys::clipboardKey().value()));
    } else {
        pasteboard.setString(text);
    }
}

void Clipboard::appendToAdditiveClipboard(const QString& text) {
    const auto& key = SettingsKeys::clipboardKey();
    const auto accumulated = key.value();
    const auto added = text.toStdString();
    key.set(accumulated.empty() ? added : accumulated + "\n\n" + added);
}

void Clipboard::speakRecognizedText(const QString& text) {
    const auto& oneShot = SettingsKeys::isTriggeredWithTexttoSpeechShortcut();
    if (!SettingsKeys::textToSpeech().value() && !oneShot.value()) return;
    oneShot.set(false);
    // A new result takes over: two results read out at once would be heard as neither.
    if (speechSynthesizer) speechSynthesizer->stopSpeaking();
    speechSynthesizer = platform::desktop::Desktop::services().makeSpeechSynthesizer();
    speechSynthesizer->setRate(static_cast<double>(SettingsKeys::ttsSpeedRate().value()));
    speechSynthesizer->startSpeaking(text);
}

}  // namespace corvane::pipeline
