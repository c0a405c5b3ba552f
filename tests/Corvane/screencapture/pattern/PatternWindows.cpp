// Shows the test pattern in borderless windows at fixed root-window positions and prints the
// screens Qt sees ("screen NAME x,y wxh"). Prints "ready" once a grab of the root window shows
// every pattern pixel, and again after each line on its input (windows that were covered
// take a moment to be drawn again). Stays until it is terminated.
#include "tests/support/TestPattern.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using corvane::test::patternPixel;
using corvane::test::patternWindows;

QImage patternImage(const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) image.setPixel(x, y, patternPixel(area.x() + x, area.y() + y));
    }
    return image;
}

class PatternWindow : public QRasterWindow {
public:
    explicit PatternWindow(const QRect& area) : image_(patternImage(area)) {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setTitle(QStringLiteral("corvane-screencapture-pattern"));
        setGeometry(area);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

// Grabs in screen coordinates, as Qt's xcb platform takes them for the root window.
bool shows(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen->geometry().topLeft();
    const QImage grabbed =
        screen->grabWindow(0, area.x() - origin.x(), area.y() - origin.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    return grabbed.size() == area.size() && grabbed == patternImage(area);
}

void printScreens() {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        std::printf("screen %s %d,%d %dx%d\n", qPrintable(screen->name()), geometry.x(), geometry.y(), geometry.width(),
                    geometry.height());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    printScreens();
    std::vector<std::unique_ptr<PatternWindow>> windows;
    for (const QRect& area : patternWindows()) {
        windows.push_back(std::make_unique<PatternWindow>(area));
        windows.back()->show();
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (const QRect& area : patternWindows()) {
            if (!shows(area)) return;
        }
        poll.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    poll.start(20);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            return;
        }
        poll.start(20);
    });
    return application.exec();
}
