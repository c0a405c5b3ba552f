#pragma once

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <string>

class QMenu;
class QWidget;

namespace corvane::test {

// The texts of a laid-out window that need more room than they were given: each visible
// label or button whose text (wrapped at its width, where it wraps) is larger than the label
// or button, or that its parents cut off. One line per text, naming it and both sizes;
// empty when every text is whole.
std::string textsWantingRoom(const QWidget& window);

// The same for the items of a menu, laid out as it shows them.
std::string menuTextsWantingRoom(QMenu& menu);

// The desktop's font at `scale` times the size the program starts with, and of `family`
// when one is given, for as long as the object lives: what a user who set a larger or a
// wider font gets.
class ScaledDesktopFont {
public:
    explicit ScaledDesktopFont(double scale, const char* family = nullptr) {
        QFont font = previous_;
        if (family != nullptr) font.setFamilies({QString::fromLatin1(family)});
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(qRound(font.pixelSize() * scale));
        }
        QApplication::setFont(font);
    }
    ~ScaledDesktopFont() { QApplication::setFont(previous_); }
    ScaledDesktopFont(const ScaledDesktopFont&) = delete;
    ScaledDesktopFont& operator=(const ScaledDesktopFont&) = delete;

private:
    QFont previous_ = QApplication::font();
};

// The font scales each window is checked at: the desktop's default and a user's larger ones.
inline constexpr double kFontScales[] = {1.0, 1.25, 1.5};

// Names a case after its font scale: "Times125".
struct FontScaleName {
    std::string operator()(const ::testing::TestParamInfo<double>& scale) const {
        return "Times" + std::to_string(qRound(scale.param * 100));
    }
};

}  // namespace corvane::test
