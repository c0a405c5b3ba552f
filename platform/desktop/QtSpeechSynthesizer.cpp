/*
 * Speaks text through a Qt engine made on demand. Setting the rate and starting speech go through
 * engine(), which makes the engine once and yields null while it is unusable; isSpeaking and
 * stopSpeaking look at engine_ directly, so neither creates one.
 */
#include "platform/desktop/QtSpeechSynthesizer.h"

#include "platform/desktop/SpeechRate.h"
#include "platform/foundation/Log.h"

#include <QTextToSpeech>

#include <atomic>

namespace platform::desktop {
namespace {

void reportNoEngineOnce(const QString& engineName, const QString& reason) {
    static std::atomic<bool> reported{false};
    // The exchange lets one caller through even when threads race; the flag is shared by every
    // synthesizer, whatever its engine name.
    if (reported.exchange(true)) return;
    Logger::forCategory("Speech").error(
        {"No speech engine \"", engineName.toStdString(), "\": ", reason.toStdString(), "; nothing will be spoken"});
}

}  // namespace

QtSpeechSynthesizer::QtSpeechSynthesizer(QString engineName) : engineName_(std::move(engineName)) {}

// Defined here, where QTextToSpeech is complete, because the unique_ptr must delete it.
QtSpeechSynthesizer::~QtSpeechSynthesizer() = default;

QTextToSpeech* QtSpeechSynthesizer::engine() {
    if (!triedEngine_) {
        // Set before the lookup, so a missing engine is not searched for again.
        triedEngine_ = true;
        if (QTextToSpeech::availableEngines().contains(engineName_)) {
            engine_ = std::make_unique<QTextToSpeech>(engineName_);
        }
    }
    if (!engine_) {
        reportNoEngineOnce(engineName_, QStringLiteral("not installed"));
        return nullptr;
    }
    // Asked on each call, since an engine can also fail after it was made.
    if (engine_->state() == QTextToSpeech::Error) {
        reportNoEngineOnce(engineName_, engine_->errorString());
        return nullptr;
    }
    return engine_.get();
}

bool QtSpeechSynthesizer::isSpeaking() const {
    return engine_ && engine_->state() == QTextToSpeech::Speaking;
}

void QtSpeechSynthesizer::stopSpeaking() {
    if (engine_) engine_->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechSynthesizer::setRate(double wordsPerMinute) {
    if (auto* speech = engine()) speech->setRate(textToSpeechRate(wordsPerMinute));
}

void QtSpeechSynthesizer::startSpeaking(const QString& text) {
    if (auto* speech = engine()) speech->say(text);
}

}  // namespace platform::desktop
