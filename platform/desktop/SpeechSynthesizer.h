#pragma once

#include <QString>

namespace platform::desktop {

// A voice that speaks one text at a time. Main thread only.
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;

    // True from startSpeaking until the text is spoken or stopped.
    virtual bool isSpeaking() const = 0;
    // Cuts off the text being spoken, if any.
    virtual void stopSpeaking() = 0;
    // The pace of the next texts, in words per minute.
    virtual void setRate(double wordsPerMinute) = 0;
    // Starts speaking and returns at once.
    virtual void startSpeaking(const QString& text) = 0;
};

}  // namespace platform::desktop
