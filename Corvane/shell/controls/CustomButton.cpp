/*
 * Keeps a title and a pressed colour, and leaves the drawing to paintLayerButton.
 */
#include "Corvane/shell/controls/CustomButton.h"

#include "Corvane/shell/controls/LayerButtonPainting.h"

namespace corvane::shell {

CustomButton::CustomButton(QWidget* parent) : QPushButton(parent), bgColor_(systemBlue()) { setText(buttonTitle_); }

void CustomButton::setButtonTitle(const QString& title) {
    buttonTitle_ = title;
    // QPushButton works out its size hint from its own text, so that must match the painted title.
    setText(title);
}

void CustomButton::setBgColor(const QColor& color) {
    bgColor_ = color;
    update();
}

void CustomButton::paintEvent(QPaintEvent*) { paintLayerButton(*this, buttonTitle_, bgColor_); }

}  // namespace corvane::shell
