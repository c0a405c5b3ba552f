#pragma once

#include "platform/desktop/SpeechSynthesizer.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::test {

// Records what a speech synthesizer was asked to do. A started text counts as being spoken
// until it is stopped or finishSpeaking() is called.
class FakeSpeechSynthesizer final : public platform::desktop::SpeechSynthesizer {
public:
    bool isSpeaking() const override { return speaking_; }
    void stopSpeaking() override {
        calls.append(QStringLiteral("stop"));
        speaking_ = false;
    }
    void setRate(double wordsPerMinute) override {
        calls.append(QStringLiteral("rate %1").arg(wordsPerMinute));
        rates.push_back(wordsPerMinute);
    }
    void startSpeaking(const QString& text) override {
        calls.append(QStringLiteral("speak %1").arg(text));
        spoken.append(text);
        speaking_ = true;
    }

    void finishSpeaking() { speaking_ = false; }

    QStringList calls;   // every call in order: "stop", "rate 250", "speak <text>"
    QStringList spoken;  // the texts started
    std::vector<double> rates;

private:
    bool speaking_ = false;
};

}  // namespace corvane::test
