/*
 * Paints WelcomeButton and CustomButton into an image in memory and judges them by its pixels: the
 * colour and opacity of the card, the transparent corner and the white title. Each test sets a
 * button's state first and then calls picture, because the image is a snapshot that later changes
 * do not touch. Further tests cover the titles and the properties that can be set by name.
 */
#include "Corvane/shell/controls/CustomButton.h"
#include "Corvane/shell/controls/LayerButtonPainting.h"
#include "Corvane/shell/controls/WelcomeButton.h"
#include "tests/support/CaseName.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane::shell {
namespace {

constexpr QSize kButtonSize(140, 40);
// Left of any title, clear of the rounded corners.
constexpr QPoint kCardPoint(8, 20);

// What the button paints, on nothing: no window background under it.
QImage picture(QPushButton& button) {
    button.resize(kButtonSize);
    QImage image(kButtonSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before any alpha read from it
    // means something.
    image.fill(Qt::transparent);
    // The empty flags replace Qt's default, which would paint the window background too and could
    // fill the corners.
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

int whitePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            // The threshold lets nearly white edge pixels of the letters count, while a red card
            // fails on green and blue.
            if (color.red() > 200 && color.green() > 200 && color.blue() > 200) ++count;
        }
    }
    return count;
}

void expectColor(const QColor& actual, const QColor& expected) {
    // Premultiplied storage rounds colours: at alpha 204, a channel of 122 is stored as 98 and
    // reads back as 122 or 123. Alpha itself is stored as it is, so its tolerance is tighter.
    EXPECT_NEAR(actual.red(), expected.red(), 2) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), 2) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.alpha(), expected.alpha(), 1) << actual.name(QColor::HexArgb).toStdString();
}

QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

struct CardCase {
    const char* name;
    // A factory, because a widget cannot be copied into a row and needs a running QApplication
    // before it is built.
    std::function<std::unique_ptr<QPushButton>()> make;
    bool pressed;
    QColor card;
};

std::unique_ptr<QPushButton> customButton(const QColor& background) {
    auto button = std::make_unique<CustomButton>();
    button->setBgColor(background);
    return button;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CardCase.
void PrintTo(const CardCase& row, std::ostream* out) { *out << row.name; }

class LayerButtonCard : public ::testing::TestWithParam<CardCase> {};

TEST_P(LayerButtonCard, ShowsTheBaseColourAtEightyPercentOnlyWhilePressed) {
    const auto& row = GetParam();
    auto button = row.make();
    button->setDown(row.pressed);
    const QImage image = picture(*button);
    expectColor(image.pixelColor(kCardPoint), row.card);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corners are rounded";
    EXPECT_GT(whitePixels(image), 20) << "the title is drawn in white";
}

// 204 is 80% of 255. The background given to a CustomButton shows only while it is pressed;
// released, the red one is opaque system blue.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LayerButtonCard,
    ::testing::Values(
        CardCase{"WelcomeReleased", [] { return std::make_unique<WelcomeButton>(); }, false, systemBlue()},
        CardCase{"WelcomePressed", [] { return std::make_unique<WelcomeButton>(); }, true, withAlpha(systemBlue(), 204)},
        CardCase{"CustomDefaultPressed", [] { return customButton(systemBlue()); }, true, withAlpha(systemBlue(), 204)},
        CardCase{"CustomRedPressed", [] { return customButton(Qt::red); }, true, withAlpha(Qt::red, 204)},
        CardCase{"CustomRedReleasedIsBlue", [] { return customButton(Qt::red); }, false, systemBlue()}),
    test::CaseName{});

TEST(WelcomeButtonTitle, IsGotItWhateverTextTheFormGives) {
    WelcomeButton button;
    EXPECT_EQ(button.text(), "Got it");
    const QImage gotIt = picture(button);
    button.setText(QStringLiteral("Something much longer"));
    // Compares every pixel, which works because picture gives both images the same size.
    EXPECT_EQ(picture(button), gotIt);
}

TEST(CustomButtonProperties, AreSetByNameAsAFormDoesAndDrawTheTitle) {
    CustomButton button;
    EXPECT_EQ(button.buttonTitle(), "Title");
    EXPECT_EQ(button.bgColor(), systemBlue());
    const QImage titled = picture(button);

    // setProperty returns true only for a property the class declares; an unknown name would
    // become a dynamic property and return false.
    ASSERT_TRUE(button.setProperty("buttonTitle", QStringLiteral("OK")));
    ASSERT_TRUE(button.setProperty("bgColor", QColor(Qt::green)));
    EXPECT_EQ(button.buttonTitle(), "OK");
    EXPECT_EQ(button.text(), "OK");
    EXPECT_EQ(button.bgColor(), QColor(Qt::green));
    // The button is not pressed, so the green background does not show and the difference comes
    // from the title.
    EXPECT_NE(picture(button), titled) << "the new title is drawn";
}

}  // namespace
}  // namespace corvane::shell
