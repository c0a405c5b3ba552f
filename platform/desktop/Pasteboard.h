#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform::desktop {

// The desktop's clipboard, with a change count: a number that rises whenever the content
// may have changed, by our hand or another program's. A caller that keeps the count it saw
// after its own write can tell later whether the content is still its own. Main thread.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Empties the clipboard and announces plain text as its one type; the count rises.
    virtual void clearContentsAndDeclareString() = 0;

    // Puts `text` on the clipboard as its only content. Part of the write the preceding
    // clearContentsAndDeclareString() began, so the count stays where that left it.
    virtual void setString(const QString& text) = 0;

    // The plain text on the clipboard, or none.
    virtual std::optional<QString> string() const = 0;

    virtual std::int64_t changeCount() const = 0;
};

}  // namespace platform::desktop
