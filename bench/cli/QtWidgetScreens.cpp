/*
 * Shows four kinds of Qt widget in each theme, captures them and returns the pictures with the
 * text they were filled from. The string tables feed both sides: a screen function puts the
 * entries into widgets and passes the same entries on as expected lines, so the two cannot drift
 * apart. Font and palette are application-wide and are set by capturedQtWidgetScreens() before any
 * widget is made. Each function sizes its widget so that all the text is visible, because the
 * expected lines name all of it.
 */
#include "QtWidgetScreens.h"

#include "ScreenPalettes.h"
#include "WidgetCapture.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>

#include <cmath>

namespace corvane::bench {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Typographic marks and easily confused characters such as 0O1I and lI10. The split literal before
// "5 of" ends the hex escape, which would otherwise take in the 5.
const std::vector<std::string> kLabelLines{
    "Saved \xE2\x80\x9CQuarterly report.pdf\xE2\x80\x9D \xE2\x80\x94 3 files, 1.2 MB",
    "Don't close this window: it's still syncing\xE2\x80\xA6",
    "Licence key: 0O1I-lI10-OO01 (model X10, rev. 1l)",
    "Corvane\xE2\x84\xA2 \xC2\xA9 2026 \xE2\x80\x93 \"straight\" and \xE2\x80\x98single\xE2\x80\x99 quotes",
    "\xE2\x80\xA2 Pages 3\xE2\x80\x93" "5 of C:\\Users\\ana\\{tmp}",
};

const std::vector<std::string> kEditorLines{
    "if (items[i] < max && (flags | MASK)) {",
    "    printf(\"it's %d~%d\\n\", a, b);  // `done`",
    "}",
    "std::vector<int> v{1, 2, 3};  // \xE2\x80\x93 ok\xE2\x80\xA6",
    "auto s = R\"(a <b> 'c')\";  /* 0O 1lI */",
};

// The first row is the header and the others are the body. tableScreen() takes the column count
// from the header and indexes every row by it, so all rows need at least as many cells.
const std::vector<std::vector<std::string>> kTableRows{
    {"File", "Size", "Modified"},
    {"README.md", "1.0 KB", "Mar 10, 09:41"},
    {"\xE2\x80\x9C" "draft\xE2\x80\x9D v2.txt", "12 KB", "Yesterday"},
    {"l10n-O1.json", "\xE2\x80\x94", "2 min ago"},
    {"Q1 \xC2\xA9 Acme\xE2\x84\xA2.pdf", "3.4 MB", "it's new\xE2\x80\xA6"},
};

// An empty shortcut means the entry has none, and its expected line is then the text alone.
struct MenuEntry {
    std::string text;
    std::string shortcut;
};

const std::vector<MenuEntry> kMenuEntries{
    {"Open\xE2\x80\xA6", "Ctrl+O"},
    {"Save As\xE2\x80\xA6", "Ctrl+Shift+S"},
    {"Copy \xE2\x80\x9C" "Full Path\xE2\x80\x9D", ""},
    {"Don't Save", ""},
    {"Export \xE2\x80\x93 PDF", "F10"},
};

// A table row is read as one line, its cells parted by one space: README.md 1.0 KB Mar 10, 09:41.
std::string joinedCells(const std::vector<std::string>& cells) {
    std::string line;
    for (const auto& cell : cells) line += (line.empty() ? "" : " ") + cell;
    return line;
}

CapturedScreen labelsScreen(const std::string& name) {
    QBoxLayout* layout = nullptr;
    auto window = windowWithLayout(layout);
    // The layout belongs to the window, which takes ownership of the labels and deletes them with
    // itself.
    for (const auto& line : kLabelLines) layout->addWidget(new QLabel(qs(line)));
    return capturedWidget(name, *window, *window, kLabelLines);
}

// Wrapping is off and the editor is made large enough for its text, so each source line stays one
// line on the screen. With the scroll bars off, a line that did not fit would be cut without a
// sign.
CapturedScreen editorScreen(const std::string& name) {
    QBoxLayout* layout = nullptr;
    auto window = windowWithLayout(layout);
    auto* editor = new QPlainTextEdit;
    QFont mono(QStringLiteral("DejaVu Sans Mono"), 10);
    editor->setFont(mono);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QString text;
    int widest = 0;
    // Measured with the very font the editor is given; another font's widths would not tell how
    // wide the text becomes.
    const QFontMetrics metrics(mono);
    for (const auto& line : kEditorLines) {
        text += (text.isEmpty() ? "" : "\n") + qs(line);
        widest = std::max(widest, metrics.horizontalAdvance(qs(line)));
    }
    editor->setPlainText(text);
    // The extra 40 and 30 leave room for the frame and the document's margins around the widest
    // line and the five line heights.
    editor->setFixedSize(widest + 40, metrics.lineSpacing() * static_cast<int>(kEditorLines.size()) + 30);
    layout->addWidget(editor);
    // Only the viewport is named as the text area, so the window around the editor stays out of
    // the picture.
    return capturedWidget(name, *window, *editor->viewport(), kEditorLines);
}

CapturedScreen tableScreen(const std::string& name) {
    QBoxLayout* layout = nullptr;
    auto window = windowWithLayout(layout);
    // The header row is not a body row: five entries give four table rows, and table row 0 shows
    // kTableRows[1].
    const int rows = static_cast<int>(kTableRows.size()) - 1;
    auto* table = new QTableWidget(rows, static_cast<int>(kTableRows[0].size()));
    for (int column = 0; column < table->columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(qs(kTableRows[0][index])));
        for (int row = 0; row < rows; ++row) {
            table->setItem(row, column, new QTableWidgetItem(qs(kTableRows[static_cast<std::size_t>(row) + 1][index])));
        }
    }
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without focus no cell gets a focus frame drawn around its text.
    table->setFocusPolicy(Qt::NoFocus);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // Each column is counted at its fitted width plus 12 and then widened by the same 12. The two
    // loops must use the same number, or the fixed width would cut the last column or leave a gap
    // beside it.
    int width = 2 * table->frameWidth();
    for (int column = 0; column < table->columnCount(); ++column) width += table->columnWidth(column) + 12;
    for (int column = 0; column < table->columnCount(); ++column) {
        table->setColumnWidth(column, table->columnWidth(column) + 12);
    }
    // Frame, header and rows add up to the exact height, so no row is hidden now that the scroll
    // bars are off. The rows must have been fitted to their contents before this.
    int height = 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < rows; ++row) height += table->rowHeight(row);
    table->setFixedSize(width, height);
    layout->addWidget(table);
    std::vector<std::string> lines;
    for (const auto& cells : kTableRows) lines.push_back(joinedCells(cells));
    return capturedWidget(name, *window, *table, lines);
}

CapturedScreen menuScreen(const std::string& name) {
    QMenu menu;
    std::vector<std::string> lines;
    for (const auto& entry : kMenuEntries) {
        auto* action = menu.addAction(qs(entry.text));
        if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(qs(entry.shortcut)));
        // The shortcut is drawn at the right of the same row, so it ends the line: Save As…
        // Ctrl+Shift+S. The text spells it as Qt shows it in English.
        lines.push_back(entry.shortcut.empty() ? entry.text : entry.text + " " + entry.shortcut);
        // Puts the separator between the second and third entries; it shows no text and adds no
        // expected line.
        if (lines.size() == 2) menu.addSeparator();
    }
    // popup() returns at once, where exec() would block until the menu closed and the capture
    // would never be reached.
    menu.popup(QPoint(40, 40));
    return capturedWidget(name, menu, menu, lines);
}

// Scale 1.25 becomes -x125. Rounding, not truncation, keeps a product just under a whole number
// from losing one.
std::string scaleSuffix(double scale) { return "-x" + std::to_string(std::lround(scale * 100)); }

}  // namespace

// Returns eight screens, four per theme. `scale` does not resize anything here; it must match the
// factor the process was started with, or the names would be wrong.
std::vector<CapturedScreen> capturedQtWidgetScreens(double scale) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    std::vector<CapturedScreen> screens;
    for (auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        const std::string prefix = "qt-" + themeName(theme) + "-";
        const std::string suffix = scaleSuffix(scale);
        screens.push_back(labelsScreen(prefix + "labels" + suffix));
        screens.push_back(editorScreen(prefix + "editor" + suffix));
        screens.push_back(tableScreen(prefix + "table" + suffix));
        screens.push_back(menuScreen(prefix + "menu" + suffix));
    }
    return screens;
}

}  // namespace corvane::bench
