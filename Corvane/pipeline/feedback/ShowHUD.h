#pragma once

#include "platform/desktop/HUDOptions.h"

#include <QString>

#include <chrono>

namespace corvane::pipeline {

inline constexpr std::chrono::milliseconds kHUDFadeDuration{2000};

// A standard HUD: 250 wide, the given height, corner radius 15, insets of 50, the popover
// background, the label under the emoji, no progress and no detail.
platform::desktop::HUDOptions standardHUDOptions(const QString& label, const QString& emoji, int height);

// Queues presentHUD on the main executor and returns at once, also on the main thread: the
// HUD appears on a later turn of the main loop. Any thread.
void showHUD(const QString& label, const QString& emoji, int height);

// Shows a standard HUD now on the main screen and fades it out over 2 seconds. Main thread.
void presentHUD(const QString& label, const QString& emoji, int height);

}  // namespace corvane::pipeline
