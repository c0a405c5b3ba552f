/*
 * Speaks a status message only while a screen reader is reported running, through a synthesizer
 * held by one process-wide announcer. announceForVoiceOver builds that announcer on first use,
 * unless setVoiceOverAnnouncer installed one before, and hands it the message. The holder has no
 * lock, so both functions rely on being called from one thread.
 */
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"

#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/AtSpiScreenReaderStatus.h"
#include "platform/desktop/QtSpeechSynthesizer.h"

namespace corvane::pipeline {
namespace {

std::shared_ptr<VoiceOverAnnouncer>& processAnnouncer() {
    static std::shared_ptr<VoiceOverAnnouncer> announcer;
    return announcer;
}

}  // namespace

VoiceOverAnnouncer::SpeechRate VoiceOverAnnouncer::settingsSpeechRate() {
    // The setting is read when the lambda is called, not here, so a changed rate applies from the
    // next announcement on.
    return [] { return SettingsKeys::ttsSpeedRate().value(); };
}

VoiceOverAnnouncer::VoiceOverAnnouncer(std::shared_ptr<const platform::desktop::ScreenReaderStatus> screenReader,
                                       std::shared_ptr<platform::desktop::SpeechSynthesizer> announcementSynthesizer,
                                       SpeechRate speechRate)
    : screenReader_(std::move(screenReader)),
      announcementSynthesizer_(std::move(announcementSynthesizer)),
      speechRate_(std::move(speechRate)) {}

std::shared_ptr<VoiceOverAnnouncer> VoiceOverAnnouncer::makeDefault() {
    return std::make_shared<VoiceOverAnnouncer>(std::make_shared<platform::desktop::AtSpiScreenReaderStatus>(),
                                                std::make_shared<platform::desktop::QtSpeechSynthesizer>());
}

void VoiceOverAnnouncer::announce(const QString& message) const {
    if (!screenReader_->isScreenReaderRunning()) return;
    if (announcementSynthesizer_->isSpeaking()) announcementSynthesizer_->stopSpeaking();
    announcementSynthesizer_->setRate(static_cast<double>(speechRate_()));
    announcementSynthesizer_->startSpeaking(message);
}

void setVoiceOverAnnouncer(std::shared_ptr<VoiceOverAnnouncer> announcer) { processAnnouncer() = std::move(announcer); }

void announceForVoiceOver(const QString& message) {
    auto& announcer = processAnnouncer();
    // An empty pointer counts as unset: after setVoiceOverAnnouncer(nullptr) the next announcement
    // builds the default again.
    if (!announcer) announcer = VoiceOverAnnouncer::makeDefault();
    announcer->announce(message);
}

}  // namespace corvane::pipeline
