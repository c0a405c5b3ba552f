#pragma once

#include "tests/support/TemporaryFolder.h"
#include "tests/support/x11/ChildProcess.h"
#include "tests/support/x11/XServer.h"
#include "tests/support/x11/Xdotool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace corvane::test {

// The tool under test and the helper programs, as the build put them.
inline const QString kScreenCaptureProgram = QStringLiteral(CORVANE_SCREENCAPTURE_PROGRAM);
inline const QString kPatternProgram = QStringLiteral(CORVANE_TEST_PATTERN_PROGRAM);
inline const QString kRootKeyGrabProgram = QStringLiteral(CORVANE_TEST_ROOT_KEY_GRAB_PROGRAM);

// The name of every overlay window, as xdotool matches it.
inline const QString kOverlayName = QStringLiteral("^corvane-screencapture$");

// A test desktop for each test: its own X server with two monitors, the test pattern on
// screen, and an empty folder for the capture file.
class CaptureOnTestDesktop : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QProcessEnvironment environment() const;
    std::filesystem::path output() const { return folder_ / "screen_latest.png"; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    const Xdotool& xdotool() const { return *xdotool_; }

    // Runs the tool with `arguments` to its end.
    Finished capture(const QStringList& arguments) const;
    // Starts the tool for an interactive selection (-i -x) and waits until its overlays
    // cover both monitors and one of them has the focus.
    std::unique_ptr<ChildProcess> startSelection() const;
    // Waits until the pattern is drawn again (after an overlay covered it).
    void awaitPattern() const;

private:
    TemporaryFolder folder_;
    TemporaryFolder runtime_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<ChildProcess> pattern_;
    std::unique_ptr<Xdotool> xdotool_;
};

}  // namespace corvane::test
