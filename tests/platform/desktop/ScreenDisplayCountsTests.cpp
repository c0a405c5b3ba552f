/*
 * Checks that the installed display counts match the application's own screens, also when read off
 * the main thread, and that the main screen's geometry is that of the primary screen.
 */
#include "platform/desktop/MainScreen.h"
#include "platform/desktop/ScreenDisplayCounts.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <future>

namespace platform::desktop {
namespace {

TEST(ScreenDisplayCounts, CountTheApplicationsScreensAndCanBeReadFromAnyThread) {
    const auto screens = static_cast<std::uint32_t>(QGuiApplication::screens().size());
    ASSERT_GE(screens, 1U);

    ScreenDisplayCounts::install();
    auto counts = displayCounts();
    ASSERT_NE(counts, nullptr);
    // get() waits for the other thread, so both counts have been read before they are compared.
    auto read = std::async(std::launch::async, [counts] {
        return std::pair(counts->onlineDisplayCount(), counts->activeDisplayCount());
    }).get();
    EXPECT_EQ(read.first, screens);
    EXPECT_EQ(read.second, screens);
    // The counts are shared by the whole process, so they are taken out again for the tests that
    // follow.
    setDisplayCounts(nullptr);
}

TEST(MainScreen, IsThePrimaryScreensGeometry) {
    EXPECT_EQ(mainScreenGeometry(), QGuiApplication::primaryScreen()->geometry());
}

}  // namespace
}  // namespace platform::desktop
