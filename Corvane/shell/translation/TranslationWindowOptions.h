#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

namespace corvane::shell {

// What the floating text panel shows and how big its card is. The panel reads the size, the
// text and the corner radius; the font and position travel with them for callers that want
// to keep them together.
struct TranslationWindowOptions {
    QFont font;
    double width = 0;
    double height = 0;
    QString text;
    QPointF position;
    double cornerRadius = 0;
};

}  // namespace corvane::shell
