#pragma once

#include "tests/support/x11/XServer.h"

namespace corvane::test {

// The whole of an X end-to-end test program's main(): the tests run in a QApplication on the
// xcb platform, connected to an Xvfb of this run's own with `monitors`; the programs they
// start find that server through DISPLAY too. Listing the tests needs neither. Returns the
// program's exit status.
int runTestsOnXServer(int argc, char** argv, XServer::Monitors monitors);

}  // namespace corvane::test
