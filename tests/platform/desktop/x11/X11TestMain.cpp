// Entry point of the desktop services' X11 end-to-end tests: one screen is all they need.
#include "tests/support/x11/XTestMain.h"

int main(int argc, char** argv) {
    return corvane::test::runTestsOnXServer(argc, argv, corvane::test::XServer::Monitors::one);
}
