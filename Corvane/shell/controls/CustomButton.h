#pragma once

#include <QColor>
#include <QPushButton>

namespace corvane::shell {

// A blue rounded card with a white title, both settable from a form. `bgColor` shows only
// while the button is held down (at 80 % opacity); released, the card is the system blue.
class CustomButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString buttonTitle READ buttonTitle WRITE setButtonTitle)
    Q_PROPERTY(QColor bgColor READ bgColor WRITE setBgColor)
public:
    explicit CustomButton(QWidget* parent = nullptr);

    QString buttonTitle() const { return buttonTitle_; }
    void setButtonTitle(const QString& title);

    QColor bgColor() const { return bgColor_; }
    void setBgColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString buttonTitle_ = QStringLiteral("Title");
    QColor bgColor_;
};

}  // namespace corvane::shell
