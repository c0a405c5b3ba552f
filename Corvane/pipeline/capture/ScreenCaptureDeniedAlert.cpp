/*
 * Builds the alert as data only; the caller runs it and acts on the answer.
 */
#include "Corvane/pipeline/capture/ScreenCaptureDeniedAlert.h"

namespace corvane::pipeline {

platform::desktop::Alert makeScreenCaptureDeniedAlert() {
    // Button order matters: ScreenCapturer ends the capture on the first and opens the settings on
    // the second.
    return {
        .messageText = QStringLiteral("Corvane was previously denied access to capture your screen"),
        .informativeText = QStringLiteral("Open System Preferences to grant Corvane permission to record your screen."),
        .buttons = {QStringLiteral("OK"), QStringLiteral("Open System Preferences")},
        .style = platform::desktop::AlertStyle::warning,
    };
}

}  // namespace corvane::pipeline
