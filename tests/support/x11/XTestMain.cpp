/*
 * Starts an X server, points this process's environment at it and runs the GoogleTest suite under
 * a QApplication; if the server can't be set up, the exit status is 1 and no test runs.
 */
#include "tests/support/x11/XTestMain.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <exception>
#include <iostream>
#include <optional>

namespace corvane::test {

int runTestsOnXServer(int argc, char** argv, XServer::Monitors monitors) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // Made before the application, which connects to it, and stopped after it.
    std::optional<XServer> server;
    try {
        server.emplace(monitors);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    // QApplication picks its platform and display while being constructed, so these come first.
    qputenv("DISPLAY", server->display().toUtf8());
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace corvane::test
