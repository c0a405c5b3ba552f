#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QRasterWindow>

#include <string>
#include <vector>

namespace corvane::bench {

// One area of known text for the capture benchmark: what the window shows, where to drag
// (root-window pixels) and the text in it, line by line.
struct CaptureCase {
    std::string name;
    QImage page;  // the whole window
    QRect area;
    std::string expectedText;
};

// Where the window stands on the benchmark's X server (1600 x 900, the tray host at the
// top right): clear of the tray, and the whole window is the "screen" case's area.
inline constexpr QRect kCaptureWindow{40, 60, 1280, 800};

// "line": one line of 15 px text; "paragraph": three lines of 15 px text in a 675 x 160
// area; "screen": the whole 1280 x 800 window full of 15 px prose.
std::vector<CaptureCase> captureCases();

// A borderless window at kCaptureWindow showing a case's page; it draws itself whenever
// the X server asks, so it must be given the event loop after an overlay covered it.
class CaptureWindow : public QRasterWindow {
public:
    CaptureWindow();
    void showPage(const QImage& page);
    // Waits until the X server shows the page (up to a few seconds).
    void waitUntilShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage page_;
};

}  // namespace corvane::bench
