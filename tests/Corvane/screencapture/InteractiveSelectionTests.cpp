/*
 * Drives the screenshot tool's interactive selection with simulated mouse and keyboard input. A
 * test starts the tool, waits for its overlays, sends input through xdotool, and then judges the
 * exit status, the output and the files left in the folder. Completed drags must give the frozen
 * pixels and their rectangle, and given-up ones status 1 and no file. Two further tests cover the
 * trace of stages and key grabs held by another client.
 */
#include "tests/Corvane/screencapture/CaptureFixture.h"
#include "tests/support/CaptureChecks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

namespace corvane::test {
namespace {

// A drag from one pixel to another and the rectangle it must select. Both end pixels count, so 940
// to 1060 is 1060 - 940 + 1 = 121 columns and 150 to 230 is 81 rows.
struct DragCase {
    const char* name;
    QPoint from;
    QPoint to;
    // Both ends included.
    QRect selected;
};

void PrintTo(const DragCase& row, std::ostream* out) { *out << row.name; }

class Drags : public CaptureOnTestDesktop, public ::testing::WithParamInterface<DragCase> {};

// The overlays cover the pattern while the user drags, so a capture that took the live screen
// instead of the frozen picture would hold dimmed pixels.
TEST_P(Drags, CaptureTheFrozenPixelsOfTheSelectionAndItsGlobalRectangle) {
    auto tool = startSelection();
    ASSERT_TRUE(xdotool().drag(GetParam().from, GetParam().to));
    const Finished finished = tool->waitForEnd();
    ASSERT_EQ(finished.exitCode, 0) << finished.standardError;
    EXPECT_EQ(finished.standardOutput, output().string() + "\n") << "the file is named once, when it is in place";
    const auto rect = capturedRect(output());
    EXPECT_EQ(rect, rectText(GetParam().selected));
    EXPECT_TRUE(showsPattern(capturedImage(output()), GetParam().selected));

    // The rectangle is optional and is dereferenced below, so a file without one has to end the
    // test here.
    ASSERT_TRUE(rect);
    // The second capture reads the live screen, which must show the pattern again and not the
    // remains of an overlay.
    awaitPattern();
    const auto again = folder() / "again.png";
    ASSERT_EQ(capture({"-x", "-R", QString::fromStdString(*rect), QString::fromStdString(again.string())}).exitCode, 0);
    EXPECT_EQ(capturedImage(again), capturedImage(output())) << "-R with the recorded rectangle takes the same pixels";
}

// Drags in either direction must give the same normalized rectangle. A drag along one row still
// selects, with height 1, and the corner case ends on the last pixel of the root, 1599,899, giving
// 1599 - 1500 + 1 = 100 columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drags,
    ::testing::Values(DragCase{"OnTheSecondMonitor", QPoint(940, 150), QPoint(1060, 230), QRect(940, 150, 121, 81)},
                      DragCase{"UpAndLeft", QPoint(1060, 230), QPoint(940, 150), QRect(940, 150, 121, 81)},
                      DragCase{"OneRowHigh", QPoint(940, 150), QPoint(1060, 150), QRect(940, 150, 121, 1)},
                      DragCase{"AcrossTheMonitors", QPoint(720, 520), QPoint(900, 600), QRect(720, 520, 181, 81)},
                      DragCase{"BackAcrossTheMonitors", QPoint(900, 520), QPoint(720, 600), QRect(720, 520, 181, 81)},
                      DragCase{"IntoTheCorner", QPoint(1500, 800), QPoint(1599, 899), QRect(1500, 800, 100, 100)}),
    [](const ::testing::TestParamInfo<DragCase>& testCase) { return std::string(testCase.param.name); });

// With CORVANE_TRACE_FILE set the tool notes each stage after the button's release, one
// line each, in the order they happen, so a benchmark can tell where a capture's time goes.
TEST_F(CaptureOnTestDesktop, ATracedSelectionNotesItsStagesInOrder) {
    const auto traceFile = folder() / "stages.trace";
    auto traced = environment();
    traced.insert("CORVANE_TRACE_FILE", QString::fromStdString(traceFile.string()));
    // Started directly, since startSelection() passes the plain environment without the trace
    // variable.
    ChildProcess tool(kScreenCaptureProgram, {"-i", "-x", QString::fromStdString(output().string())}, traced);
    ASSERT_TRUE(xdotool().waitForFocusedWindows(kOverlayName, 2)) << "the overlays did not come up";
    ASSERT_TRUE(xdotool().drag(QPoint(940, 150), QPoint(1060, 230)));
    // The trace is read after the exit, because its last stage is noted as the tool exits.
    ASSERT_EQ(tool.waitForEnd().exitCode, 0);

    QStringList stages;
    // Time stamps may repeat but not go back; starting from 0 also rejects a negative first one.
    qint64 previous = 0;
    for (const QString& line : QString::fromStdString(readFile(traceFile)).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ');
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        bool isNumber = false;
        const qint64 nanoseconds = fields[0].toLongLong(&isNumber);
        ASSERT_TRUE(isNumber) << line.toStdString();
        EXPECT_GE(nanoseconds, previous) << line.toStdString();
        previous = nanoseconds;
        stages << fields[1];
    }
    EXPECT_EQ(stages, (QStringList{"screencapture.released", "screencapture.hidden", "screencapture.cropped",
                                   "screencapture.encoded", "screencapture.written", "screencapture.exiting"}));
}

// Input that gives up a selection, as the arguments of one xdotool run; several commands follow
// each other in the same list.
struct CancelCase {
    const char* name;
    QStringList input;
};

void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.name; }

class Cancels : public CaptureOnTestDesktop, public ::testing::WithParamInterface<CancelCase> {};

// Status 1 with empty standard output is how a caller tells a cancel from a capture, which exits
// with 0 and names its file.
TEST_P(Cancels, ExitWithStatus1AndWriteNothing) {
    auto tool = startSelection();
    ASSERT_TRUE(xdotool().run(GetParam().input));
    const Finished finished = tool->waitForEnd();
    EXPECT_EQ(finished.exitCode, 1) << finished.standardError;
    EXPECT_TRUE(holdsNoFile(folder()));
    EXPECT_EQ(finished.standardOutput, "") << "no file is named";
}

// What counts is where the button is released, not how far the pointer went: a drag out to
// 1000,250 and back to 950,200 cancels like a plain click. Two of the drags leave button 1
// pressed, which can't disturb other cases because each has its own server.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cancels,
    ::testing::Values(
        CancelCase{"Escape", {"key", "Escape"}}, CancelCase{"RightClick", {"mousemove", "950", "200", "click", "3"}},
        CancelCase{"ClickWithoutDrag", {"mousemove", "950", "200", "click", "1"}},
        CancelCase{"DragBackToItsStart",
                   {"mousemove", "950", "200", "mousedown", "1", "mousemove", "1000", "250", "mousemove", "950", "200",
                    "mouseup", "1"}},
        CancelCase{"EscapeDuringADrag",
                   {"mousemove", "950", "200", "mousedown", "1", "mousemove", "1000", "250", "key", "Escape"}},
        CancelCase{"RightClickDuringADrag",
                   {"mousemove", "950", "200", "mousedown", "1", "mousemove", "1000", "250", "click", "3"}}),
    [](const ::testing::TestParamInfo<CancelCase>& testCase) { return std::string(testCase.param.name); });

// Corvane's capture-mode shortcuts are key grabs on the root window by another client; a
// keyboard grab by the overlay would swallow them.
TEST_F(CaptureOnTestDesktop, AnotherClientsRootKeyGrabFiresWhileTheOverlayIsUp) {
    ChildProcess grabber(kRootKeyGrabProgram, {}, environment());
    // The grab must be in place before the overlays appear, otherwise the test would not show that
    // it survives them.
    ASSERT_TRUE(grabber.waitForLine("grabbed")) << grabber.outputSoFar();
    auto tool = startSelection();

    ASSERT_TRUE(xdotool().run({"key", "ctrl+s"}));
    EXPECT_TRUE(grabber.waitForLine("pressed")) << "the shortcut did not fire";
    EXPECT_TRUE(tool->isRunning());
    // The shortcut must neither end the selection nor take the focus away, since the Escape below
    // still has to reach an overlay.
    EXPECT_TRUE(xdotool().waitForFocusedWindows(kOverlayName, 2)) << "the overlays went away or lost the focus";

    ASSERT_TRUE(xdotool().run({"key", "Escape"}));
    EXPECT_EQ(tool->waitForEnd().exitCode, 1);
    EXPECT_TRUE(holdsNoFile(folder()));
}

}  // namespace
}  // namespace corvane::test
