#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace corvane::test {

// What the scene program shows, and where: the end-to-end tests drag over these areas and
// expect their text (or the code's payload) on the clipboard.

// Two paragraphs, drawn at 13 px, a blank line between them.
inline const QStringList& sceneParagraphOne() {
    static const QStringList lines{QStringLiteral("The quick brown fox jumps over the lazy dog."),
                                   QStringLiteral("Pack my box with five dozen liquor jugs.")};
    return lines;
}
inline const QStringList& sceneParagraphTwo() {
    static const QStringList lines{QStringLiteral("Sphinx of black quartz, judge my vow.")};
    return lines;
}

// The scene window on the root window (1600x900, the tray at the top right).
inline constexpr QRect kSceneWindow{200, 200, 600, 240};
// Inside the window: where each paragraph stands (root-window pixels, with a margin around
// the ink, so a drag over one takes it whole and nothing of the other).
inline constexpr QRect kParagraphOneArea{220, 230, 420, 50};
inline constexpr QRect kParagraphTwoArea{220, 300, 420, 34};
inline constexpr QRect kBothParagraphsArea{220, 230, 420, 104};
// The QR code of the code scene, with its quiet zone.
inline constexpr QRect kCodeArea{260, 230, 180, 180};
inline const QString kCodePayload = QStringLiteral("CORVANE-E2E-QR-4711");

}  // namespace corvane::test
