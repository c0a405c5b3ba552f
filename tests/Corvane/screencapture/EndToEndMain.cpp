// Entry point of the end-to-end tests: QProcess wants a QCoreApplication; the programs under
// test run on X servers of the tests' own.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
