/*
 * Checks how the pasteboard's change count and text follow the clipboard. A write through the
 * object takes two calls, clearContentsAndDeclareString() and then setString(), and must raise its
 * own count once; a change made elsewhere raises it each time. The tests compare with the count at
 * the start, as its absolute value is not fixed.
 */
#include "platform/desktop/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace platform::desktop {
namespace {

// On the offscreen platform the clipboard lives in this process: "another owner" is other
// code writing to QClipboard directly, and its change is reported at once.
class QtPasteboardTest : public ::testing::Test {
protected:
    static QClipboard& clipboard() { return *QGuiApplication::clipboard(); }
};

TEST_F(QtPasteboardTest, OurWriteRaisesTheCountOnceAndOtherWritesEachRaiseIt) {
    QtPasteboard pasteboard;
    const auto start = pasteboard.changeCount();

    pasteboard.clearContentsAndDeclareString();
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
    EXPECT_EQ(pasteboard.string(), std::nullopt) << "the clear leaves no text";
    pasteboard.setString(QStringLiteral("first result"));
    // The clear has already counted, so the setString() that completes it leaves the count at
    // start + 1.
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
    EXPECT_EQ(pasteboard.string(), QStringLiteral("first result"));

    clipboard().setText(QStringLiteral("copied elsewhere"));
    EXPECT_EQ(pasteboard.changeCount(), start + 2);
    EXPECT_EQ(pasteboard.string(), QStringLiteral("copied elsewhere"));

    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    // The clipboard takes ownership of image, so the test does not delete it.
    clipboard().setMimeData(image);
    EXPECT_EQ(pasteboard.changeCount(), start + 3);
    EXPECT_EQ(pasteboard.string(), std::nullopt) << "an image is no text";

    clipboard().clear();
    EXPECT_EQ(pasteboard.changeCount(), start + 4);
    EXPECT_EQ(pasteboard.string(), std::nullopt);
}

TEST_F(QtPasteboardTest, AnotherPasteboardsWritesAreChangesToThisOne) {
    QtPasteboard ours;
    QtPasteboard theirs;
    const auto oursAtStart = ours.changeCount();
    const auto theirsAtStart = theirs.changeCount();

    theirs.clearContentsAndDeclareString();
    theirs.setString(QStringLiteral("theirs"));
    EXPECT_EQ(theirs.changeCount(), theirsAtStart + 1);
    EXPECT_EQ(ours.changeCount(), oursAtStart + 2) << "both halves of their write changed the content";

    ours.clearContentsAndDeclareString();
    ours.setString(QStringLiteral("ours"));
    // ours stood at 2 and adds 1 for its own write; theirs stood at 1 and adds 2 for a write it
    // did not make, so both reach 3.
    EXPECT_EQ(ours.changeCount(), oursAtStart + 3);
    EXPECT_EQ(theirs.changeCount(), theirsAtStart + 3);
    EXPECT_EQ(theirs.string(), QStringLiteral("ours"));
}

TEST_F(QtPasteboardTest, TextArrivesUnchanged) {
    QtPasteboard pasteboard;
    // The empty QString has to come back as a text of length 0, unlike the std::nullopt that
    // follows a clear alone.
    for (const QString& text : {QString(), QStringLiteral("  spaced  "), QStringLiteral("two\nlines\r\nand\ttab"),
                                QStringLiteral("ünïcødé ✓ 漢字 🚫"), QString(20000, u'x')}) {
        pasteboard.clearContentsAndDeclareString();
        pasteboard.setString(text);
        EXPECT_EQ(pasteboard.string(), text);
        EXPECT_EQ(clipboard().text(), text);
    }
}

TEST_F(QtPasteboardTest, ChangesAfterThePasteboardIsGoneReachNothing) {
    auto pasteboard = std::make_unique<QtPasteboard>();
    pasteboard->clearContentsAndDeclareString();
    pasteboard.reset();
    // The clipboard outlives the pasteboard, and this change would call into the destroyed object
    // if it were still connected.
    clipboard().setText(QStringLiteral("after"));
    EXPECT_EQ(clipboard().text(), QStringLiteral("after"));
}

}  // namespace
}  // namespace platform::desktop
