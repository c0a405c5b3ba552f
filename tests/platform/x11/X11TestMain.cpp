// Entry point of the global-shortcut tests on a real X server: an Xvfb of the program's own
// and a QApplication on the xcb platform, whose connection the grabber and the monitor use.
// Listing the tests needs neither.
#include "tests/support/x11/XServer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <exception>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    std::optional<corvane::test::XServer> server;
    try {
        server.emplace();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    // xdotool, xmodmap and the other clients find the server through it too.
    qputenv("DISPLAY", server->display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
