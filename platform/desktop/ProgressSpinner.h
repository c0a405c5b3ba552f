#pragma once

#include <QTimer>
#include <QWidget>

namespace platform::desktop {

// An indeterminate, spinning progress indicator: twelve spokes, the brightest one going
// round. Qt Widgets has only a bar for this.
class ProgressSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int leadingSpoke_ = 0;
};

}  // namespace platform::desktop
