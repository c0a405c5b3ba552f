// Shows what an end-to-end test captures, in a borderless window at a fixed place: "text"
// (two paragraphs at 13 px) or "code" (a QR code), or "file PATH" (that picture, at the top
// left of the screen). Prints "ready" once a grab of the root
// window shows the window as drawn, and again after each line on its input (a window that
// was covered takes a moment to be drawn again). Stays until it is terminated.
#include "tests/Corvane/app/SceneContent.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

using namespace corvane::test;

// Turns root-window pixels into window pixels: (220, 230) becomes (20, 30).
QPoint local(const QRect& area) { return area.topLeft() - kSceneWindow.topLeft(); }

void drawText(QPainter& painter) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int lineHeight = 18;
    auto draw = [&](const QRect& area, const QStringList& lines) {
        // The margin keeps the ink inside the area that a test drags over. Two lines of 18 px
        // below the 8 px offset end at 44, within the first paragraph's height of 50.
        QPoint at = local(area) + QPoint(12, 8);
        for (const auto& line : lines) {
            painter.drawText(QRect(at, QSize(area.width() - 24, lineHeight)), Qt::AlignLeft | Qt::AlignVCenter, line);
            at.ry() += lineHeight;
        }
    };
    draw(kParagraphOneArea, sceneParagraphOne());
    draw(kParagraphTwoArea, sceneParagraphTwo());
}

void drawCode(QPainter& painter) {
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    // No margin from the writer: the white left around the code within its area serves as quiet
    // zone.
    writer.setMargin(0);
    const auto matrix = writer.encode(kCodePayload.toStdString(), 0, 0);
    const QRect area = kCodeArea.translated(-kSceneWindow.topLeft());
    // Whole pixels per module keep the edges sharp. At least 20 px stay free on each side, give or
    // take rounding: a matrix 21 wide gets 140 / 21 = 6 px a module, 126 px in all.
    const int module = (area.width() - 40) / matrix.width();
    const QPoint origin = area.center() - QPoint(module * matrix.width() / 2, module * matrix.height() / 2);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x) {
            if (matrix.get(x, y)) painter.fillRect(origin.x() + x * module, origin.y() + y * module, module, module, Qt::black);
        }
    }
}

QImage sceneImage(bool code) {
    QImage image(kSceneWindow.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (code) drawCode(painter);
    else drawText(painter);
    return image;
}

class SceneWindow : public QRasterWindow {
public:
    SceneWindow(QImage image, const QRect& area) : image_(std::move(image)) {
        // Bypassing the window manager keeps the window undecorated and exactly at its place, even
        // with one running.
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setTitle(QStringLiteral("corvane-e2e-scene"));
        setGeometry(area);
    }

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

// Grabs from the root window, so anything lying over the area makes the comparison fail. Both
// sides must be RGB32, since images of different formats never compare equal.
bool shows(const QImage& image, const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage grabbed = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    return grabbed == image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const bool code = argc > 1 && std::strcmp(argv[1], "code") == 0;
    const bool file = argc > 2 && std::strcmp(argv[1], "file") == 0;
    const QImage image = file ? QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32)
                              : sceneImage(code);
    const QRect area = file ? QRect(QPoint(0, 0), image.size()) : kSceneWindow;
    SceneWindow window(image, area);
    window.show();

    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!shows(window.image(), area)) return;
        poll.stop();
        std::printf("ready\n");
        // Output into a pipe is buffered in blocks; unflushed, the line would not reach the
        // waiting test.
        std::fflush(stdout);
    });
    poll.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            // At end of input the descriptor stays readable and would fire without pause. The
            // window itself stays up.
            input.setEnabled(false);
            return;
        }
        window.update();
        // Starts the looks again, so the next "ready" comes only once a grab matches, after
        // whatever covered the window has gone.
        poll.start();
    });
    return QGuiApplication::exec();
}
