#pragma once

#include <QString>

namespace corvane::pipeline::TextRecognition {

// The end of a text capture that found text: the progress HUD goes, the run of empty
// readings ends, the text goes to the clipboard, is spoken when asked for, is opened when it
// is essentially one link, and the copy is confirmed. Main thread.
void deliverRecognizedText(const QString& text);

// Opens the first link of `text` when link opening is on and the text holds little besides
// that link, by the rule of openFirstLink (web and mail links only). Main thread.
void openRecognizedLink(const QString& text);

}  // namespace corvane::pipeline::TextRecognition
