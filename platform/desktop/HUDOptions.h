#pragma once

#include <QMargins>
#include <QString>
#include <QtGlobal>

namespace platform::desktop {

// The backgrounds a HUD can have; the value is the one the settings of the original
// program used for the material.
enum class VisualEffectMaterial { popover = 6 };

// What one HUD notification shows and how it looks. Whoever shows a HUD fills every field.
struct HUDOptions {
    qreal radius = 0;    // corner radius of the background
    int width = 0;       // content size in device-independent pixels
    int height = 0;
    VisualEffectMaterial material = VisualEffectMaterial::popover;
    QMargins edgeInsets;  // around the stack of views inside the background
    QString labelText;    // the main line
    QString emojiText;    // above the main line; nothing when empty
    bool showsProgress = false;  // a spinning indicator at the top
    QString detailText;   // a smaller wrapping line under the main line; nothing when empty
};

}  // namespace platform::desktop
