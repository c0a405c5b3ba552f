/*
 * Runs the tests on an X server with one monitor.
 */
#include "tests/support/x11/XTestMain.h"

int main(int argc, char** argv) {
    return corvane::test::runTestsOnXServer(argc, argv, corvane::test::XServer::Monitors::one);
}
