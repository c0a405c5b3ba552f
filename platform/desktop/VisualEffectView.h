#pragma once

#include "platform/desktop/HUDOptions.h"

#include <QWidget>

namespace platform::desktop {

// The rounded, translucent background of a HUD. X11 has no blur behind windows, so the
// material picks a translucent fill from the palette (light or dark with the desktop's theme).
class VisualEffectView final : public QWidget {
    Q_OBJECT
public:
    VisualEffectView(VisualEffectMaterial material, qreal cornerRadius, QWidget* parent = nullptr);

    VisualEffectMaterial material() const { return material_; }
    qreal cornerRadius() const { return cornerRadius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VisualEffectMaterial material_;
    qreal cornerRadius_;
};

}  // namespace platform::desktop
