// Entry point of the X end-to-end test programs that need one screen: an Xvfb of the
// program's own and a QApplication on the xcb platform, whose connection the code under
// test uses.
#include "tests/support/x11/XTestMain.h"

int main(int argc, char** argv) {
    return corvane::test::runTestsOnXServer(argc, argv, corvane::test::XServer::Monitors::one);
}
