// Entry point of the X11 end-to-end tests: every run gets an Xvfb of its own and a
// QApplication on the xcb platform. Listing the tests needs neither.
#include "tests/platform/desktop/x11/VirtualDisplay.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <exception>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    std::optional<corvane::test::VirtualDisplay> display;
    try {
        display.emplace();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
