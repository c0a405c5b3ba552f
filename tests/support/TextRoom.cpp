/*
 * Reports texts that do not fit where the layout put them. For a window, the labels and then the
 * buttons are each paired with the size their text needs, and check compares that with the real
 * size before looking for a parent that clips the widget. Menu items are not widgets, so they are
 * measured with the menu's font against their item rectangles. Sizes are read as they stand, so a
 * window has to be laid out beforehand.
 */
#include "tests/support/TextRoom.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace corvane::test {
namespace {

QString sizeText(const QSize& size) { return QStringLiteral("%1×%2").arg(size.width()).arg(size.height()); }

QString nameOf(const QWidget& widget, const QString& text) {
    // A widget without an object name is identified by its class, and long texts are shortened to
    // 40 characters to keep the line readable.
    const QString name = widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                                       : widget.objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text.left(40));
}

// What the label's text needs at the label's width: a wrapping label grows downwards, and
// its longest word still has to fit across.
QSize neededBy(const QLabel& label) {
    if (!label.wordWrap()) return label.sizeHint();
    return {label.minimumSizeHint().width(), label.heightForWidth(label.width())};
}

// Parents clip their children: whether some of the widget lies outside one of them.
bool isCutOffByAParent(const QWidget& widget, const QWidget& window) {
    QRect shown(QPoint(), widget.size());
    for (const QWidget* child = &widget; child != &window && child->parentWidget() != nullptr;
         child = child->parentWidget()) {
        // Moves the rectangle into the parent's coordinates, one level per turn. A label 100 wide
        // at x = 30 covers 30 to 130, so a parent 120 wide cuts it off. The window itself is the
        // last parent tested.
        shown.translate(child->pos());
        if (!QRect(QPoint(), child->parentWidget()->size()).contains(shown)) return true;
    }
    return false;
}

void check(const QWidget& widget, const QString& text, const QSize& needed, const QWidget& window,
           QStringList& wanting) {
    const QSize has = widget.size();
    if (needed.width() > has.width() || needed.height() > has.height()) {
        // One line at most per widget: a text that is too large for its widget is not also
        // reported as cut off.
        wanting << QStringLiteral("%1 needs %2 but has %3").arg(nameOf(widget, text), sizeText(needed), sizeText(has));
    } else if (isCutOffByAParent(widget, window)) {
        wanting << QStringLiteral("%1 is cut off by a parent").arg(nameOf(widget, text));
    }
}

}  // namespace

std::string textsWantingRoom(const QWidget& window) {
    QStringList wanting;
    for (const auto* label : window.findChildren<QLabel*>()) {
        // Visibility is judged relative to the window, so the check also works on a window that
        // has not been shown, while labels hidden inside it are skipped.
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        check(*label, label->text(), neededBy(*label), window, wanting);
    }
    for (const auto* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        check(*button, button->text(), button->sizeHint(), window, wanting);
    }
    return wanting.join(QLatin1Char('\n')).toStdString();
}

std::string menuTextsWantingRoom(QMenu& menu) {
    QStringList wanting;
    // Polishing applies the style to the menu, which can change its font, so it must come before
    // the font is read for measuring.
    menu.ensurePolished();
    const QFontMetrics metrics(menu.font());
    for (auto* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        QString text = action->text();
        // The ampersand marks a shortcut letter and is not drawn as such, so leaving it in would
        // overstate the width needed.
        text.remove(QLatin1Char('&'));
        const QRect item = menu.actionGeometry(action);
        const QSize needed(metrics.horizontalAdvance(text), metrics.height());
        if (needed.width() > item.width() || needed.height() > item.height()) {
            wanting << QStringLiteral("menu item \"%1\" needs %2 but has %3")
                           .arg(text, sizeText(needed), sizeText(item.size()));
        }
    }
    return wanting.join(QLatin1Char('\n')).toStdString();
}

}  // namespace corvane::test
