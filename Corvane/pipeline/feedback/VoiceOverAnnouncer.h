#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::desktop {
class ScreenReaderStatus;
class SpeechSynthesizer;
}  // namespace platform::desktop

namespace corvane::pipeline {

// Speaks short status sentences while a screen reader runs, with a voice of its own (the
// announcement synthesizer, apart from the one that speaks recognized text). Main thread.
class VoiceOverAnnouncer {
public:
    // The speech rate in words per minute, read at every announcement.
    using SpeechRate = std::function<std::int64_t()>;

    // The setting "ttsSpeedRate".
    static SpeechRate settingsSpeechRate();

    VoiceOverAnnouncer(std::shared_ptr<const platform::desktop::ScreenReaderStatus> screenReader,
                       std::shared_ptr<platform::desktop::SpeechSynthesizer> announcementSynthesizer,
                       SpeechRate speechRate = settingsSpeechRate());

    // The desktop's announcer: the accessibility bus's screen-reader flag, speech through
    // speech-dispatcher (its engine started on the first announcement) and the setting's rate.
    static std::shared_ptr<VoiceOverAnnouncer> makeDefault();

    // With a screen reader running: cuts off the announcement being spoken, sets the rate and
    // starts speaking `message`. Otherwise nothing.
    void announce(const QString& message) const;

private:
    std::shared_ptr<const platform::desktop::ScreenReaderStatus> screenReader_;
    std::shared_ptr<platform::desktop::SpeechSynthesizer> announcementSynthesizer_;
    SpeechRate speechRate_;
};

// Replaces the process's announcer (tests install one with fakes). Main thread.
void setVoiceOverAnnouncer(std::shared_ptr<VoiceOverAnnouncer> announcer);

// Announces through the process's announcer, made with makeDefault() on first use unless
// one was set. Main thread.
void announceForVoiceOver(const QString& message);

}  // namespace corvane::pipeline
