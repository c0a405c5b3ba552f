#include "platform/desktop/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::desktop {

QtPasteboard::QtPasteboard() {
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &receiver_, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !writing_) ++changeCount_;
    });
}

// Empty content rather than QClipboard::clear(): on X11 a clear gives the selection up, and
// Qt then reports that loss back to us a moment later as somebody else's change. Owning the
// clipboard with nothing in it keeps the change ours, and other programs see no text.
void QtPasteboard::clearContentsAndDeclareString() {
    write(new QMimeData);
    ++changeCount_;
}

void QtPasteboard::setString(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    write(data);
}

std::optional<QString> QtPasteboard::string() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return data->text();
}

std::int64_t QtPasteboard::changeCount() const { return changeCount_; }

// The clipboard reports our own write while it is being made, so the flag tells it apart.
void QtPasteboard::write(QMimeData* data) {
    writing_ = true;
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    writing_ = false;
}

}  // namespace platform::desktop
