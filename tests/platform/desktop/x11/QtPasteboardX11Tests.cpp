/*
 * Checks QtPasteboard against a second X client, xclip, which reads the clipboard selection or
 * takes it over as another program would. The pasteboard tests note the change count as a
 * baseline, act, give late events time to arrive, and then require an exact difference from that
 * baseline, so a change reported twice fails as surely as one that is missed. The last test is
 * separate and asks only whether the root window can be read.
 */
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/RootWindowScreenAccess.h"
#include "tests/support/EventLoopWait.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
using corvane::test::processEventsUntil;

// The defaults describe a run that never started, so a caller checking `finished` or the exit code
// sees a failure.
struct XclipRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// Runs xclip on the clipboard selection, feeding it `input` when given. Our event loop keeps
// running meanwhile: xclip reading the clipboard waits for us to hand it the content.
XclipRun xclip(const QStringList& arguments, const std::optional<QByteArray>& input = std::nullopt) {
    QProcess process;
    process.start(QStringLiteral("xclip"), QStringList{QStringLiteral("-selection"), QStringLiteral("clipboard")}
                                               + arguments);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "xclip did not start: " << process.errorString().toStdString();
        return {};
    }
    if (input) {
        process.write(*input);
        // xclip reads its standard input up to the end of file; with the channel left open it
        // would wait for more and never take the selection.
        process.closeWriteChannel();
    }
    XclipRun run;
    run.finished = processEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 30s);
    // The exit code means something only when the process has ended, which is why `finished` is
    // reported beside it.
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}

// Gives nullopt when xclip exits with an error, as it does when the clipboard offers no text, so
// that case stays distinct from reading an empty string.
std::optional<QString> readByAnotherProgram() {
    const auto run = xclip({QStringLiteral("-o")});
    EXPECT_TRUE(run.finished);
    if (run.exitCode != 0) return std::nullopt;
    return QString::fromUtf8(run.output);
}

// With -i, xclip leaves a background process that owns the selection and serves the text, so the
// copy outlasts the process waited for here.
void copyInAnotherProgram(const QString& text) {
    const auto run = xclip({QStringLiteral("-i")}, text.toUtf8());
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
}

// Time for change reports that would come late, as X events do, to arrive. Nothing is
// expected to arrive: this only gives a wrong count the chance to show.
void letLateReportsArrive() {
    // The condition is never true, so events are processed for the whole 500 ms and the result
    // carries no news.
    processEventsUntil([] { return false; }, 500ms);
}

TEST(QtPasteboardOnX11, OurWriteReachesOtherProgramsAndCountsOnce) {
    QtPasteboard pasteboard;
    const auto start = pasteboard.changeCount();
    const QString text = QStringLiteral("Recognized text\nsecond line ünïcødé ✓");

    // The two calls together must count as one change. The next test shows that the clear alone
    // adds one, so setString has to add none.
    pasteboard.clearContentsAndDeclareString();
    pasteboard.setString(text);

    EXPECT_EQ(readByAnotherProgram(), text);
    letLateReportsArrive();
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
    EXPECT_EQ(pasteboard.string(), text);
}

TEST(QtPasteboardOnX11, TheClearLeavesNoTextForOtherProgramsAndCountsOnce) {
    QtPasteboard pasteboard;
    pasteboard.clearContentsAndDeclareString();
    pasteboard.setString(QStringLiteral("before"));
    const auto start = pasteboard.changeCount();

    pasteboard.clearContentsAndDeclareString();

    // Two outcomes pass: xclip failing because there is no text, or succeeding with empty output.
    // value_or turns the first into the second.
    EXPECT_EQ(readByAnotherProgram().value_or(QString()), QString()) << "another program reads no text";
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    letLateReportsArrive();
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
}

TEST(QtPasteboardOnX11, AnotherProgramsCopyCountsOnceAndIsReadBack) {
    QtPasteboard pasteboard;
    pasteboard.clearContentsAndDeclareString();
    pasteboard.setString(QStringLiteral("ours"));
    const auto start = pasteboard.changeCount();
    // The text travels through standard input and no shell is involved, so the $(...) has to come
    // back literally.
    const QString copied = QStringLiteral("copied in another program; $(not run) ✓");

    copyInAnotherProgram(copied);

    // Another program's copy becomes known here only through an X event, so the count must be seen
    // to move before the string is read.
    ASSERT_TRUE(processEventsUntil([&] { return pasteboard.changeCount() > start; }, 30s));
    EXPECT_EQ(pasteboard.string(), copied);
    letLateReportsArrive();
    EXPECT_EQ(pasteboard.changeCount(), start + 1);

    // Taking the clipboard back from its owner is again one change.
    pasteboard.clearContentsAndDeclareString();
    pasteboard.setString(QStringLiteral("ours again"));
    EXPECT_EQ(readByAnotherProgram(), QStringLiteral("ours again"));
    letLateReportsArrive();
    // One change for the other program's copy and one for our clear; setString again adds nothing.
    EXPECT_EQ(pasteboard.changeCount(), start + 2);
}

TEST(RootWindowScreenAccessOnX11, ReadsAPixelOfTheRootWindow) {
    EXPECT_TRUE(RootWindowScreenAccess().canCaptureScreen());
}

}  // namespace
}  // namespace platform::desktop
