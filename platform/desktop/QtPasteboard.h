#pragma once

#include "platform/desktop/Pasteboard.h"

#include <QObject>

class QMimeData;

namespace platform::desktop {

// The desktop's clipboard (QClipboard's Clipboard mode, not the X primary selection) with a
// change count of our own, starting at 0. Our clear raises it; the text that completes the
// write does not; every change that did not come from this pasteboard's own write raises it,
// whether another program took the clipboard or other code in this process wrote to it. Made
// and used on the main thread while the QGuiApplication exists.
class QtPasteboard final : public Pasteboard {
public:
    QtPasteboard();
    QtPasteboard(const QtPasteboard&) = delete;
    QtPasteboard& operator=(const QtPasteboard&) = delete;

    void clearContentsAndDeclareString() override;
    void setString(const QString& text) override;
    std::optional<QString> string() const override;
    std::int64_t changeCount() const override;

private:
    // Makes `data` the whole content of the clipboard without counting it as a change.
    void write(QMimeData* data);

    // Receives the clipboard's change signals; the connection ends with the pasteboard.
    QObject receiver_;
    std::int64_t changeCount_ = 0;
    bool writing_ = false;
};

}  // namespace platform::desktop
