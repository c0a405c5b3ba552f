/*
 * Gives a test its own X server, starts the pattern program on it and runs the screenshot tool
 * there, either to its end or up to a waiting selection. Every program gets its surroundings from
 * environment(), which reads the running server, so the server has to be up before anything else
 * starts.
 */
#include "tests/Corvane/screencapture/CaptureFixture.h"

namespace corvane::test {

void CaptureOnTestDesktop::SetUp() {
    // Comes first because environment() dereferences server_.
    server_ = std::make_unique<XServer>(XServer::Monitors::two);
    xdotool_ = std::make_unique<Xdotool>(environment());
    pattern_ = std::make_unique<ChildProcess>(kPatternProgram, QStringList{}, environment());
    ASSERT_TRUE(pattern_->waitForLine("ready")) << pattern_->outputSoFar();
    // The text is matched whole, so another monitor layout stops the test here; the expected
    // coordinates in the tests rest on a 1600x900 root split at x = 800.
    ASSERT_EQ(pattern_->outputSoFar(), "screen LEFT 0,0 800x900\nscreen RIGHT 800,0 800x900\nready\n")
        << "Qt sees the two monitors as two screens";
}

// The programs on the server go before it.
void CaptureOnTestDesktop::TearDown() {
    pattern_.reset();
    server_.reset();
}

// Qt warns on every start when it has no runtime folder of its own.
QProcessEnvironment CaptureOnTestDesktop::environment() const {
    QProcessEnvironment environment = server_->environment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path().string()));
    return environment;
}

Finished CaptureOnTestDesktop::capture(const QStringList& arguments) const {
    return runToEnd(kScreenCaptureProgram, arguments, environment());
}

std::unique_ptr<ChildProcess> CaptureOnTestDesktop::startSelection() const {
    auto tool = std::make_unique<ChildProcess>(
        kScreenCaptureProgram, QStringList{"-i", "-x", QString::fromStdString(output().string())}, environment());
    // A fatal assertion can't be used in a function that returns a value, so a failed wait is
    // recorded and the tool is still returned.
    EXPECT_TRUE(xdotool().waitForFocusedWindows(kOverlayName, 2)) << "the overlays did not come up";
    return tool;
}

void CaptureOnTestDesktop::awaitPattern() const {
    pattern_->write("check\n");
    ASSERT_TRUE(pattern_->waitForLine("ready"));
}

}  // namespace corvane::test
