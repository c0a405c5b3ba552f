/*
 * Runs the screenshot tool without a selection, on a rectangle given with -R or on the whole root
 * window. A run goes to its end, and the test then compares the exit status, both output streams,
 * the rectangle kept in the file, its pixels and the names in the folder. Rectangles partly
 * outside the root are cut, while those wholly outside it and files that cannot be written must
 * fail with status 1.
 */
#include "tests/Corvane/screencapture/CaptureFixture.h"
#include "tests/support/CaptureChecks.h"
#include "tests/support/TestPattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace corvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A rectangle as typed after -R, in the form x,y,width,height, and the part of it that the file
// must hold.
struct RectCase {
    const char* name;
    QString requested;
    // What the file holds: the request cut to the root window.
    QRect captured;
};

void PrintTo(const RectCase& row, std::ostream* out) { *out << row.name; }

class RectCaptures : public CaptureOnTestDesktop, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectCaptures, HoldTheLivePixelsOfTheRectangleCutToTheRootWindow) {
    const Finished finished = capture({"-x", "-R", GetParam().requested, QString::fromStdString(output().string())});
    ASSERT_EQ(finished.exitCode, 0) << finished.standardError;
    EXPECT_EQ(finished.standardOutput, output().string() + "\n");
    // The recorded rectangle is the cut one, so it matches the size of the picture and not what
    // was asked for.
    EXPECT_EQ(capturedRect(output()), rectText(GetParam().captured));
    EXPECT_TRUE(showsPattern(capturedImage(output()), GetParam().captured));
    EXPECT_THAT(namesIn(folder()), ElementsAre("screen_latest.png")) << "no temporary file stays behind";
}

// On the 1600x900 root, -50,-40,100,100 keeps columns 0 to 49 and rows 0 to 59, hence 50x60 at the
// origin. 1500,800,200,200 would reach 1700,1000 and is cut to 100x100.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectCaptures,
    ::testing::Values(RectCase{"OnTheSecondMonitor", "940,150,120,80", QRect(940, 150, 120, 80)},
                      RectCase{"AcrossTheMonitors", "720,520,180,80", QRect(720, 520, 180, 80)},
                      RectCase{"OnePixel", "1599,899,1,1", QRect(1599, 899, 1, 1)},
                      RectCase{"CutAtTheTopLeft", "-50,-40,100,100", QRect(0, 0, 50, 60)},
                      RectCase{"CutAtTheBottomRight", "1500,800,200,200", QRect(1500, 800, 100, 100)}),
    [](const ::testing::TestParamInfo<RectCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(CaptureOnTestDesktop, OptionsComeInAnyOrderBeforeTheFile) {
    const QString out = QString::fromStdString(output().string());
    const QStringList commandLines[] = {
        {"-x", "-R", "900,120,40,30", out},
        {"-R", "900,120,40,30", "-x", out},
        // The sound cannot play here (no sound card): that must go unnoticed.
        {"-R", "900,120,40,30", out},
    };
    for (const QStringList& arguments : commandLines) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // Removes the file of the previous command line, so that a run which writes nothing can't
        // pass on the older picture.
        std::filesystem::remove(output());
        const Finished finished = capture(arguments);
        EXPECT_EQ(finished.exitCode, 0) << finished.standardError;
        EXPECT_TRUE(showsPattern(capturedImage(output()), QRect(900, 120, 40, 30)));
    }
}

TEST_F(CaptureOnTestDesktop, WithoutIOrRTheWholeRootWindowIsCaptured) {
    const Finished finished = capture({"-x", QString::fromStdString(output().string())});
    ASSERT_EQ(finished.exitCode, 0) << finished.standardError;
    EXPECT_EQ(capturedRect(output()), "0,0,1600,900");
    const QImage image = capturedImage(output());
    // The capture starts at 0,0, so a window's place on the root is also its place in the image
    // and can be cut out directly.
    for (const QRect& window : patternWindows()) EXPECT_TRUE(showsPattern(image.copy(window), window));
}

TEST_F(CaptureOnTestDesktop, AFileThatCannotBeWrittenFailsWithStatus1) {
    // A directory already bears the name of the second file, and the first file lies in a folder
    // that doesn't exist: two different ways for writing to fail.
    std::filesystem::create_directory(folder() / "taken.png");
    const std::filesystem::path unwritable[] = {folder() / "missing" / "shot.png", folder() / "taken.png"};
    for (const auto& file : unwritable) {
        SCOPED_TRACE(file.string());
        const Finished finished = capture({"-x", "-R", "900,120,40,30", QString::fromStdString(file.string())});
        EXPECT_EQ(finished.exitCode, 1);
        EXPECT_EQ(finished.standardOutput, "") << "no file is named";
        EXPECT_THAT(finished.standardError, HasSubstr("cannot write"));
        // The directory made above is the one entry allowed; anything more would be left over from
        // the failed write.
        EXPECT_THAT(namesIn(folder()), ElementsAre("taken.png")) << "no temporary file stays behind";
    }
}

// A rectangle that shares no pixel with the root window, so that cutting it leaves nothing to
// capture.
struct OffScreenCase {
    const char* name;
    QString requested;
};

void PrintTo(const OffScreenCase& row, std::ostream* out) { *out << row.name; }

class RectanglesOffEveryScreen : public CaptureOnTestDesktop, public ::testing::WithParamInterface<OffScreenCase> {};

// An empty result must be reported as an error, not written as an empty picture.
TEST_P(RectanglesOffEveryScreen, FailWithAMessageAndNoFile) {
    const Finished finished = capture({"-x", "-R", GetParam().requested, QString::fromStdString(output().string())});
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_THAT(finished.standardError, HasSubstr("lies on no screen"));
    EXPECT_TRUE(holdsNoFile(folder()));
}

// The edges are exact: column 1600 and row 900 are the first ones outside, and -10 plus 10 ends at
// 0 without including it. The last two try the limits of a 32-bit int: 2147483647 + 10 doesn't fit
// in one, and -2147483648 + 2147483647 is -1, still left of and above the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectanglesOffEveryScreen,
    ::testing::Values(OffScreenCase{"RightOfTheRoot", "1600,0,10,10"}, OffScreenCase{"BelowTheRoot", "0,900,10,10"},
                      OffScreenCase{"EndingAtTheOrigin", "-10,-10,10,10"},
                      OffScreenCase{"LeftOfTheRoot", "-500,300,100,100"},
                      OffScreenCase{"FarEdgeBeyondInt", "2147483647,0,10,10"},
                      OffScreenCase{"FromTheSmallestInt", "-2147483648,-2147483648,2147483647,2147483647"}),
    [](const ::testing::TestParamInfo<OffScreenCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace corvane::test
