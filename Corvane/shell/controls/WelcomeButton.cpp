#include "Corvane/shell/controls/WelcomeButton.h"

#include "Corvane/shell/controls/LayerButtonPainting.h"

namespace corvane::shell {

// The text is also what screen readers and the size hint see.
WelcomeButton::WelcomeButton(QWidget* parent) : QPushButton(title(), parent) {}

void WelcomeButton::paintEvent(QPaintEvent*) { paintLayerButton(*this, title(), systemBlue()); }

}  // namespace corvane::shell
