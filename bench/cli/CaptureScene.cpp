/*
 * Builds pages of known text for the capture benchmark and the window that shows them. Each case
 * draws its lines on a blank page the size of the window, keeps those lines as the expected text,
 * and shifts its area from window to root-window coordinates. The window holds one page at a time,
 * which serves both for painting and for checking what the screen shows.
 */
#include "CaptureScene.h"

#include "ScreenGrab.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

namespace corvane::bench {
namespace {

constexpr int kPixelSize = 15;
constexpr int kLineHeight = 22;

// Used both to measure and to draw, so the widths found while wrapping hold for the drawn lines.
QFont textFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kPixelSize);
    return font;
}

QImage blankPage() {
    QImage page(kCaptureWindow.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

// Draws `lines` from `origin` (window pixels, the first line's top left) and returns the
// text as it was drawn, a line a line.
std::string drawLines(QImage& page, QPoint origin, const QStringList& lines) {
    QPainter painter(&page);
    painter.setFont(textFont());
    painter.setPen(Qt::black);
    std::string text;
    for (int index = 0; index < lines.size(); ++index) {
        // Nothing wraps here and drawText clips at the box, which ends at the page's right edge,
        // so callers must pass lines that fit.
        const QRect box(origin + QPoint(0, index * kLineHeight), QSize(page.width() - origin.x(), kLineHeight));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, lines[index]);
        text += (index == 0 ? "" : "\n") + lines[index].toStdString();
    }
    return text;
}

// The words of `prose` in lines no wider than `width` pixels of the text font.
QStringList wrapped(const QString& prose, int width) {
    const QFontMetrics metrics(textFont());
    QStringList lines;
    QString line;
    for (const QString& word : prose.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // A word wider than the limit still gets a line of its own, unbroken, with no empty line
        // before it.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

QRect onScreen(const QRect& inWindow) { return inWindow.translated(kCaptureWindow.topLeft()); }

CaptureCase lineCase() {
    QImage page = blankPage();
    const QPoint origin(200, 380);
    auto text = drawLines(page, origin, {QStringLiteral("The quick brown fox jumps over the lazy dog 1234 times.")});
    // The text takes rows 380 to 401, so an area 40 high from row 371 leaves 9 pixels above and
    // below; on screen its corner is (228, 431).
    return {"line", page, onScreen(QRect(origin - QPoint(12, 9), QSize(560, 40))), std::move(text)};
}

CaptureCase paragraphCase() {
    QImage page = blankPage();
    const QPoint origin(200, 330);
    auto text = drawLines(page, origin,
                          {QStringLiteral("Screen text reaches the clipboard a moment after the button"),
                           QStringLiteral("goes up: the tool writes its picture, the program reads it"),
                           QStringLiteral("and hands the lines to the engine, which reads them at once.")});
    return {"paragraph", page, onScreen(QRect(origin - QPoint(20, 47), QSize(675, 160))), std::move(text)};
}

CaptureCase screenCase() {
    static const QString prose = QStringLiteral(
        "A capture begins when the user presses the shortcut and ends when the text is on the clipboard. "
        "Between the two, the screenshot tool freezes the screens, lets the user drag a rectangle, cuts the "
        "picture out, encodes it as a PNG file and writes it beside the program's settings. The program "
        "notices that the tool has ended, reads the file, waits for its turn at the engine, recognizes the "
        "lines, lays them out in paragraphs and writes the clipboard. Every step costs a little time, and "
        "the person who selected the text waits for all of them together. ");
    QImage page = blankPage();
    const QPoint origin(20, 16);
    // (800 - 32) / 22 gives 34 whole lines, so the bottom edge cuts none.
    const int lineCount = (kCaptureWindow.height() - 2 * origin.y()) / kLineHeight;
    // The prose ends in a space, which keeps the last word of one copy apart from the first of the
    // next.
    QStringList lines = wrapped(prose.repeated(12), kCaptureWindow.width() - 2 * origin.x());
    lines = lines.mid(0, lineCount);
    auto text = drawLines(page, origin, lines);
    return {"screen", page, kCaptureWindow, std::move(text)};
}

}  // namespace

std::vector<CaptureCase> captureCases() { return {lineCase(), paragraphCase(), screenCase()}; }

CaptureWindow::CaptureWindow() {
    // With no window manager to place or frame it, the window keeps the position that onScreen()
    // assumes.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setTitle(QStringLiteral("corvane-bench-capture"));
    setGeometry(kCaptureWindow);
}

void CaptureWindow::showPage(const QImage& page) {
    page_ = page;
    show();
    // show() does not repaint a window that is already visible, so a second page needs this
    // request.
    update();
    waitUntilShown();
}

void CaptureWindow::waitUntilShown() const {
    settledGrab(winId(), [this](const QImage& shown) { return shown == page_; });
}

void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, page_);
}

}  // namespace corvane::bench
