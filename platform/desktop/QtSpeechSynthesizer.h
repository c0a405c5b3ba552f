#pragma once

#include "platform/desktop/SpeechSynthesizer.h"

#include <memory>

class QTextToSpeech;

namespace platform::desktop {

// Speech through Qt TextToSpeech, by default its speech-dispatcher engine. The engine is
// made on the first call that needs it. Where it is not installed or cannot start, every
// call does nothing; the first such call in the process says so in the log ("Speech").
class QtSpeechSynthesizer final : public SpeechSynthesizer {
public:
    explicit QtSpeechSynthesizer(QString engineName = QStringLiteral("speechd"));
    ~QtSpeechSynthesizer() override;
    QtSpeechSynthesizer(const QtSpeechSynthesizer&) = delete;
    QtSpeechSynthesizer& operator=(const QtSpeechSynthesizer&) = delete;

    bool isSpeaking() const override;
    void stopSpeaking() override;
    void setRate(double wordsPerMinute) override;
    void startSpeaking(const QString& text) override;

private:
    QTextToSpeech* engine();

    QString engineName_;
    std::unique_ptr<QTextToSpeech> engine_;
    bool triedEngine_ = false;
};

}  // namespace platform::desktop
