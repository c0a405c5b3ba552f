#pragma once

#include <QString>

#include <memory>

namespace platform::desktop {
class SpeechSynthesizer;
}

namespace corvane::pipeline {

// Every result of the program goes to the clipboard here, and is spoken when the user asked
// for speech. Main thread.
namespace Clipboard {

// Puts `text` on the clipboard as its only content; while the additive clipboard is on, the
// text is appended to the accumulated one and the clipboard gets the whole of it.
void copyToClipboard(const QString& text);

// Appends `text` to the accumulated additive text, a blank line between the two.
void appendToAdditiveClipboard(const QString& text);

// Speaks `text` with a new voice when speech is on or was asked for once; a one-time request
// is used up by this call.
void speakRecognizedText(const QString& text);

}  // namespace Clipboard

// The voice of the last spoken result, none before the first. The menu reads it to stop the
// speech. Main thread.
extern std::shared_ptr<platform::desktop::SpeechSynthesizer> speechSynthesizer;

}  // namespace corvane::pipeline
