#include "tests/Corvane/screencapture/CaptureFixture.h"
#include "tests/support/CaptureChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace corvane::test {
namespace {

using ::testing::HasSubstr;

// No X server at all: a command line is judged before the tool connects to one.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    return environment;
}

struct UsageCase {
    const char* name;
    // "OUT" stands for a file in an empty folder.
    QStringList arguments;
};

void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }

class UsageErrors : public ::testing::TestWithParam<UsageCase> {
protected:
    QStringList arguments() const {
        QStringList arguments = GetParam().arguments;
        arguments.replaceInStrings(QStringLiteral("OUT"), QString::fromStdString((folder_ / "shot.png").string()));
        return arguments;
    }

    TemporaryFolder folder_;
};

TEST_P(UsageErrors, ExitWithStatus2AMessageAndNoFile) {
    const Finished finished = runToEnd(kScreenCaptureProgram, arguments(), withoutDisplay());
    EXPECT_EQ(finished.exitCode, 2) << finished.standardError;
    EXPECT_THAT(finished.standardError, HasSubstr("usage: corvane-screencapture"));
    EXPECT_TRUE(holdsNoFile(folder_.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        UsageCase{"NoArguments", {}}, UsageCase{"NoFileAfterI", {"-i"}}, UsageCase{"NoFileAfterX", {"-i", "-x"}},
        UsageCase{"NoFileAfterRectangle", {"-R", "1,2,3,4"}}, UsageCase{"EmptyFileName", {"-i", ""}},
        UsageCase{"UnknownOption", {"-q", "OUT"}}, UsageCase{"UnknownLongOption", {"--interactive", "OUT"}},
        UsageCase{"OptionsRunTogether", {"-ix", "OUT"}}, UsageCase{"RectangleMissing", {"-R"}},
        UsageCase{"FileTakenAsRectangle", {"-R", "OUT"}}, UsageCase{"ThreeNumbers", {"-R", "1,2,3", "OUT"}},
        UsageCase{"FiveNumbers", {"-R", "1,2,3,4,5", "OUT"}}, UsageCase{"NotNumbers", {"-R", "a,b,c,d", "OUT"}},
        UsageCase{"Fraction", {"-R", "1.5,2,3,4", "OUT"}}, UsageCase{"Spaces", {"-R", "1, 2, 3, 4", "OUT"}},
        UsageCase{"EmptyRectangle", {"-R", "", "OUT"}}, UsageCase{"ZeroWidth", {"-R", "1,2,0,4", "OUT"}},
        UsageCase{"NegativeHeight", {"-R", "1,2,3,-4", "OUT"}},
        UsageCase{"BeyondInt", {"-R", "0,0,2147483648,1", "OUT"}},
        UsageCase{"InteractiveAndRectangle", {"-i", "-R", "1,2,3,4", "OUT"}},
        UsageCase{"TwoRectangles", {"-R", "1,2,3,4", "-R", "5,6,7,8", "OUT"}}, UsageCase{"FileNotLast", {"OUT", "-x"}},
        UsageCase{"TwoFiles", {"-i", "OUT", "OUT"}},
        UsageCase{"SoundProcessArgumentWithAFile", {"--capture-sound", "OUT"}}),
    [](const ::testing::TestParamInfo<UsageCase>& testCase) { return std::string(testCase.param.name); });

// The capture sound plays in a process of its own, the tool run with --capture-sound, so
// that the tool's exit never waits for it. That process needs no display, and it ends by
// itself (here at once: the sound library finds no sound device). What the library says
// about that goes to the log, never to the terminal Corvane was started from.
TEST(ScreenCaptureWithoutDisplay, TheSoundProcessEndsByItselfAndKeepsTheSoundLibraryOffTheTerminal) {
    const TemporaryFolder folder;
    writeFile(folder / "no-devices.conf", "");
    QProcessEnvironment environment = withoutDisplay();
    environment.insert("CANBERRA_DRIVER", "alsa");
    environment.insert("ALSA_CONFIG_PATH", QString::fromStdString((folder / "no-devices.conf").string()));
    const Finished finished = runToEnd(kScreenCaptureProgram, {"--capture-sound"}, environment, 20s);
    EXPECT_EQ(finished.exitCode, 0) << finished.standardError;
    EXPECT_EQ(finished.standardError, "");
}

// Unset, or naming a display nothing answers on: either way no capture, never a crash.
TEST(ScreenCaptureWithoutDisplay, FailsWithStatus1AndWritesNothing) {
    for (const char* display : {"", ":97"}) {
        TemporaryFolder folder;
        QProcessEnvironment environment = withoutDisplay();
        if (*display != '\0') environment.insert("DISPLAY", display);
        const Finished finished =
            runToEnd(kScreenCaptureProgram,
                     {"-x", "-R", "0,0,10,10", QString::fromStdString((folder / "shot.png").string())}, environment);
        EXPECT_EQ(finished.exitCode, 1) << display << ": " << finished.standardError;
        EXPECT_THAT(finished.standardError, HasSubstr("DISPLAY")) << display;
        EXPECT_TRUE(holdsNoFile(folder.path())) << display;
    }
}

}  // namespace
}  // namespace corvane::test
