#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;

namespace corvane::shell {

// The blue of the program's own buttons. Fixed rather than the palette's highlight: the
// desktop theme may make the highlight grey or green, and these buttons are the program's
// brand colour, not a selection.
QColor systemBlue();

// Paints `button` as a filled rounded card (corner radius 8) with `title` in white on it.
// While the button is held down the card is `base` at 80 % opacity; otherwise it is the
// system blue, whatever `base` is.
void paintLayerButton(QAbstractButton& button, const QString& title, const QColor& base);

}  // namespace corvane::shell
