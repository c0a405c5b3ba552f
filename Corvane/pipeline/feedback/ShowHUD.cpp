/*
 * Separates asking for a HUD from showing it: showHUD posts the texts to the main executor, and
 * presentHUD later builds the options and shows the window.
 */
#include "Corvane/pipeline/feedback/ShowHUD.h"

#include "platform/desktop/HUDWindowController.h"
#include "platform/foundation/MainExecutor.h"

namespace corvane::pipeline {

platform::desktop::HUDOptions standardHUDOptions(const QString& label, const QString& emoji, int height) {
    platform::desktop::HUDOptions options;
    options.radius = 15;
    options.width = 250;
    options.height = height;
    options.material = platform::desktop::VisualEffectMaterial::popover;
    options.edgeInsets = QMargins(50, 50, 50, 50);
    options.labelText = label;
    options.emojiText = emoji;
    options.showsProgress = false;
    return options;
}

void showHUD(const QString& label, const QString& emoji, int height) {
    // Captured by value, because the caller's strings are often temporaries that are gone when the
    // task runs.
    platform::mainExecutor().post([label, emoji, height] { presentHUD(label, emoji, height); });
}

// Nothing keeps the controller: the window lives on its own until its fade closes it.
void presentHUD(const QString& label, const QString& emoji, int height) {
    platform::desktop::HUDWindowController controller(standardHUDOptions(label, emoji, height));
    // The duration is handed over only here, so time spent in the queue does not shorten it.
    controller.show(kHUDFadeDuration);
}

}  // namespace corvane::pipeline
