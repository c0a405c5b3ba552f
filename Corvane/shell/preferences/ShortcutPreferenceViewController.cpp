/*
 * Fills the form's twelve grid cells with shortcut editors. The constructor sets up the form,
 * makes one editor for each entry of kLabelledShortcuts, puts each into its cell and then links
 * the Tab order. The cells, the editors and kLabelledShortcuts share one index, so a change to the
 * order of one must be made in the others too. The Tab chain comes last because it searches the
 * cells for focusable widgets, which are there only once the editors are in place.
 */
#include "Corvane/shell/preferences/ShortcutPreferenceViewController.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstddef>

#include "Corvane/shell/preferences/PaneIcon.h"
#include "Corvane/shell/preferences/ShortcutEditor.h"
#include "ui_ShortcutPreferenceViewController.h"

namespace corvane::shell {
namespace {

// The order the recorders go into their cells, as positions in kLabelledShortcuts.
constexpr std::array<std::size_t, 12> kFillOrder{0, 6, 7, 8, 9, 10, 11, 1, 2, 3, 5, 4};

// The cell of each recorder, in the order of kLabelledShortcuts.
std::array<QWidget*, 12> cellsOf(const ::Ui::ShortcutPreferenceViewController& ui) {
    return {ui.captureTextShortcutField,
            ui.stopSpeakingShortcutField,
            ui.keepLineBreakShortcutField,
            ui.additativeClipboardShortcutField,
            ui.textToSpeechShortcutField,
            ui.barcodeShortcutField,
            ui.capturePreviousTextAreaShortcutField,
            ui.captureTextWithoutLineBreaksShortcutField,
            ui.captureTextWithLineBreaksShortcutField,
            ui.toggleAdditiveClipboardShortcutField,
            ui.clearAdditiveClipboardHistoryShortcutField,
            ui.captureWithTextToSpeechShortcutField};
}

// The cell must have no layout yet, as Qt refuses a second one. Adding the content makes it a
// child of the cell, which then owns it.
void putInto(QWidget* cell, QWidget* content) {
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

// Tab follows the grid's rows from the top, as a person reads the pane: the recorders were
// made in another order, which is the one Tab takes by itself.
void chainTabOrderByRow(const QGridLayout& grid, std::array<QWidget*, 12> cells) {
    const auto rowOf = [&grid](QWidget* cell) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        // A cell that is not directly in the grid has index -1; the four numbers then stay 0 and
        // it sorts with the first row.
        grid.getItemPosition(grid.indexOf(cell), &row, &column, &rowSpan, &columnSpan);
        return row;
    };
    // Works on a copy, so the caller's index order is kept. Only rows are compared, and the sort
    // is not stable: a definite order needs one cell to a row.
    std::ranges::sort(cells, {}, rowOf);
    QWidget* previous = nullptr;
    for (QWidget* cell : cells) {
        for (QWidget* widget : cell->findChildren<QWidget*>()) {
            // StrongFocus contains the TabFocus bit and passes; ClickFocus and NoFocus do not.
            if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
            if (previous != nullptr) QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

}  // namespace

ShortcutPreferenceViewController::ShortcutPreferenceViewController(
    platform::hotkeys::HotkeyCenter& hotkeys, platform::desktop::ShortcutRecorder::Services services, QWidget* parent)
    : PreferencePane(parent), ui_(std::make_unique<::Ui::ShortcutPreferenceViewController>()) {
    ui_->setupUi(this);
    ui_->globalSectionTitle->setAccessibleName(QStringLiteral("Global Shortcuts that can be triggered from anywhere"));
    std::array<ShortcutEditor*, 12> editors{};
    for (std::size_t i = 0; i < editors.size(); ++i) {
        editors[i] = new ShortcutEditor(hotkeys, kLabelledShortcuts[i], services, this);
    }
    const auto cells = cellsOf(*ui_);
    // The index picks cell and editor alike, so this order decides when an editor is placed, not
    // where: after 0 comes 6, the previous-area recorder.
    for (const auto i : kFillOrder) putInto(cells[i], editors[i]);
    chainTabOrderByRow(*ui_->shortcutGrid, cells);
}

// Defined here because the header only declares the form class, and unique_ptr needs the whole
// type to delete it.
ShortcutPreferenceViewController::~ShortcutPreferenceViewController() = default;

QString ShortcutPreferenceViewController::preferencePaneIdentifier() const { return QStringLiteral("Shortcuts"); }

QString ShortcutPreferenceViewController::preferencePaneTitle() const { return tr("Shortcuts"); }

QIcon ShortcutPreferenceViewController::toolbarItemIcon() const {
    return paneIcon(QStringLiteral("Shortcut"), QStringLiteral("preferences-desktop-keyboard-shortcuts"));
}

}  // namespace corvane::shell
