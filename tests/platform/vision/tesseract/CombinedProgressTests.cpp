/*
 * Checks how the progress of several weighted parts is merged into one percentage for a single
 * observer. Each part reports through its own function from observerFor, possibly on another
 * thread; the observer is called only on the thread that runs the test, and report passes on what
 * other threads recorded.
 */
#include "platform/vision/tesseract/detail/CombinedProgress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace platform::vision {
namespace {

using ::testing::ElementsAre;

TEST(CombinedProgress, TheObserverSeesTheWeightedWholeOnTheReadingsThreadOnly) {
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    CombinedProgress progress({3, 1}, [&](int percent) {
        seen.push_back(percent);
        threads.push_back(std::this_thread::get_id());
    });
    auto first = progress.observerFor(0);
    auto second = progress.observerFor(1);

    first(40);  // 3 * 40 / 4
    // Joining first makes sure the part is recorded before the checks below.
    std::thread([&] { second(100); }).join();
    EXPECT_THAT(seen, ElementsAre(30));  // the other thread only recorded its part
    // Now (3 * 40 + 1 * 100) / 4 = 55.
    progress.report();                   // as a waiting reading does
    // Would give (3 * 20 + 100) / 4 = 40, below the 55 already shown, so the observer is not
    // called.
    first(20);                           // a part starting over never takes the whole back
    first(100);
    // The whole is already at 100, and an unchanged value is not sent again.
    progress.report();
    EXPECT_THAT(seen, ElementsAre(30, 55, 100));
    for (const auto& thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(CombinedProgress, AnObserverThatThrowsIsIgnoredAndNoObserverIsFine) {
    CombinedProgress throwing({1}, [](int) { throw std::runtime_error("observer"); });
    EXPECT_NO_THROW(throwing.observerFor(0)(50));
    CombinedProgress silent({1, 1}, {});
    EXPECT_NO_THROW(silent.observerFor(1)(50));
    EXPECT_NO_THROW(silent.report());
}

}  // namespace
}  // namespace platform::vision
