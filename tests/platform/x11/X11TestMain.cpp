// Entry point of the global-shortcut tests on a real X server: an Xvfb of the program's own
// and a QApplication on the xcb platform, whose connection the grabber and the monitor use.
#include "tests/support/x11/XTestMain.h"

int main(int argc, char** argv) {
    return corvane::test::runTestsOnXServer(argc, argv, corvane::test::XServer::Monitors::one);
}
