#pragma once

#include "platform/desktop/HUDOptions.h"

#include <QString>

namespace corvane::shell {

// The HUD of a long reading: "Recognizing text…" at first, "Preparing text recognition…"
// with a word on the first capture's wait while the recognizer is still being made ready.
platform::desktop::HUDOptions recognitionProgressHUDOptions(bool preparing);

// What a screen reader says when that HUD appears.
QString recognitionProgressAnnouncement(bool preparing);

}  // namespace corvane::shell
