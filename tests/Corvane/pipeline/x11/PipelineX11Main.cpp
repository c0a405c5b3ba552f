// Entry point of the capturer's X11 end-to-end tests: two monitors, the second at a non-zero
// origin, as the tool tests' pattern expects.
#include "tests/support/x11/XTestMain.h"

int main(int argc, char** argv) {
    return corvane::test::runTestsOnXServer(argc, argv, corvane::test::XServer::Monitors::two);
}
