#pragma once

#include <QPushButton>

namespace corvane::shell {

// The welcome window's button: a blue rounded card that always reads "Got it", whatever
// text the form gives it. Pressed, it shows the blue at 80 % opacity.
class WelcomeButton : public QPushButton {
    Q_OBJECT
public:
    explicit WelcomeButton(QWidget* parent = nullptr);

    static QString title() { return QStringLiteral("Got it"); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvane::shell
