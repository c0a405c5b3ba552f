#include "Corvane/shell/shortcuts/Toggles.h"

#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;

// `feature` names it in the sentence, `title` in the HUD; they differ only in one capital.
void report(const QString& feature, const QString& title, bool on) {
    const auto state = on ? QStringLiteral("ON") : QStringLiteral("OFF");
    pipeline::announceForVoiceOver(feature + QStringLiteral(" is turned ") + state);
    pipeline::showHUD(title, state, 180);
}

// Writes the opposite and reports the value written.
bool flip(const SettingsKeys::BoolKey& key) {
    const bool on = !key.value();
    key.set(on);
    return on;
}

}  // namespace

void KeepLineBreaks::toggle() {
    report(QStringLiteral("Keep Line Breaks"), QStringLiteral("Keep Line Breaks"), flip(SettingsKeys::lineSettings()));
}

void KeepHistory::toggle() { report(flip(SettingsKeys::keepHistoryKey())); }

void KeepHistory::report(bool on) {
    shell::report(QStringLiteral("Additive Clipboard"), QStringLiteral("Additive Clipboard"), on);
}

void TextToSpeech::toggle() {
    report(QStringLiteral("Text to Speech"), QStringLiteral("Text To Speech"), flip(SettingsKeys::textToSpeech()));
}

}  // namespace corvane::shell
