/*
 * Builds a small settings form from real widgets and captures it once per theme and font. The
 * form's texts are constants used twice, for the widgets and for the expected lines, so the two
 * agree by construction as long as their order does. The palette is set on the application before
 * a form is built, and the capture helper shows, grabs and hides the window.
 */
#include "UiFormScreens.h"

#include "ScreenPalettes.h"
#include "WidgetCapture.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace corvane::bench {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

const std::string kServer = "https://example.com/api?id=10l&key=O0I1";
// The literal is split after \x9C because a hex escape takes in every hex digit that follows:
// joined, the "Def" of "Default" would be read as part of it.
const std::string kCheck = "Don't ask again \xE2\x80\x94 use the \xE2\x80\x9C" "Default\xE2\x80\x9D profile";
const std::string kSelection = "\xE2\x80\xA2 12 items selected\xE2\x80\xA6 \xC2\xA9 2026 Corvane\xE2\x84\xA2";
const std::string kSize = "Size: 1.5 MB \xE2\x80\x93 3 of 10 files (~2 min) 'ready'";

// Adds a horizontal line below what `layout` already holds. The outer layout takes ownership, so
// the caller only borrows the pointer.
QHBoxLayout* row(QBoxLayout* layout) {
    auto* line = new QHBoxLayout;
    layout->addLayout(line);
    return line;
}

CapturedScreen uiScreen(const std::string& name, const QString& family, int pixelSize) {
    QBoxLayout* layout = nullptr;
    auto window = windowWithLayout(layout);
    QFont font(family);
    font.setPixelSize(pixelSize);
    // Child widgets inherit the window's font, which is why the width below can be measured with
    // the same `font`.
    window->setFont(font);
    auto* server = row(layout);
    server->addWidget(new QLabel(QStringLiteral("Server:")));
    auto* edit = new QLineEdit(qs(kServer));
    // The edit is made wide enough for the whole address plus 24 px to spare; a narrower one would
    // cut off text that the expected lines contain.
    edit->setMinimumWidth(QFontMetrics(font).horizontalAdvance(qs(kServer)) + 24);
    // With the cursor at the start, the edit shows its text from the first character.
    edit->setCursorPosition(0);
    // Without focus, no text cursor or focus frame is drawn into the picture; the check box and
    // buttons are treated alike.
    edit->setFocusPolicy(Qt::NoFocus);
    server->addWidget(edit);
    auto* check = new QCheckBox(qs(kCheck));
    check->setChecked(true);
    check->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(check);
    layout->addWidget(new QLabel(qs(kSelection)));
    layout->addWidget(new QLabel(qs(kSize)));
    auto* buttons = row(layout);
    buttons->addStretch();
    for (const char* label : {"Cancel", "Save As\xE2\x80\xA6"}) {
        auto* button = new QPushButton(QString::fromUtf8(label));
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    // One entry per visual row, top to bottom, so a label and its edit, or the two buttons, share
    // a line. A change to the widgets above has to be repeated here.
    std::vector<std::string> lines{"Server: " + kServer, kCheck, kSelection, kSize,
                                   "Cancel Save As\xE2\x80\xA6"};
    return capturedWidget(name, *window, *window, lines);
}

}  // namespace

std::vector<CapturedScreen> capturedUiScreens() {
    std::vector<CapturedScreen> screens;
    // The screen's name holds the theme and size but not the family, so each size may appear only
    // once here: ui-light-11px, ui-light-12px, ui-light-13px.
    const std::pair<int, const char*> fonts[]{{11, "DejaVu Sans"}, {12, "Liberation Sans"}, {13, "DejaVu Sans"}};
    for (auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        for (const auto& [size, family] : fonts) {
            screens.push_back(
                uiScreen("ui-" + themeName(theme) + "-" + std::to_string(size) + "px", QString::fromUtf8(family), size));
        }
    }
    return screens;
}

}  // namespace corvane::bench
