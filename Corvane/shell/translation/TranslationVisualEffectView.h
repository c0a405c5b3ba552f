#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvane::shell {

// The floating panel's card: a translucent dark rounded surface. While the pointer is over
// it, a red overlay with a "Copy" button covers it; the button puts `translatedText` on the
// clipboard.
class TranslationVisualEffectView : public QWidget {
    Q_OBJECT
public:
    explicit TranslationVisualEffectView(QWidget* parent = nullptr);

    QString translatedText;

    void setCornerRadius(double radius);
    // The overlay shown while the pointer is over the card, or none.
    QWidget* hoverSubview() const { return hoverSubview_.data(); }

public slots:
    void copyButtonClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void removeHoverSubview();

    double cornerRadius_ = 0;
    QPointer<QWidget> hoverSubview_;
};

}  // namespace corvane::shell
