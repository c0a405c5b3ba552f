/*
 * Exercises the process-wide choice of dot product kernels, which a reading holds for as long as
 * the scope returned by use is alive. One test compares the active kernel's identity under
 * successive choices; the other has threads compete for different choices and counts any moment
 * when both are held.
 */
#include "platform/vision/tesseract/detail/DotProductKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::vision {
namespace {

TEST(DotProductKernels, EachChoiceReallySwitchesTheProcesssKernels) {
    auto& selection = KernelSelection::shared();
    std::uintptr_t best = 0;
    {
        // The braces end each scope before the next choice is requested.
        const auto scope = selection.use(DotProductKernels::best);
        best = KernelSelection::activeKernelIdentity();
    }
    {
        const auto scope = selection.use(DotProductKernels::generic);
        EXPECT_NE(KernelSelection::activeKernelIdentity(), best);
    }
    // Tesseract's own "auto" would have kept the portable kernels here.
    {
        const auto scope = selection.use(DotProductKernels::best);
        EXPECT_EQ(KernelSelection::activeKernelIdentity(), best);
    }
}

TEST(DotProductKernels, ReadingsThatWantOtherKernelsNeverOverlap) {
    auto& selection = KernelSelection::shared();
    std::mutex mutex;
    // Current holders by choice: index 0 for generic, 1 for best. The mutex guards both counts.
    std::array<int, 2> active{};
    std::atomic<int> clashes = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 6; ++thread) {
        threads.emplace_back([&, thread] {
            const auto kernels = thread % 2 == 0 ? DotProductKernels::generic : DotProductKernels::best;
            const std::size_t mine = thread % 2 == 0 ? 0 : 1;
            for (int round = 0; round < 30; ++round) {
                // Declared before the locks, so it is destroyed last: the count below drops while
                // the kernels are still held. The other way round, a thread with the other choice
                // could enter early and be counted as a clash.
                const auto scope = selection.use(kernels);
                {
                    std::lock_guard lock(mutex);
                    // Only the opposite choice counts as a clash; readings that want the same
                    // kernels may run together.
                    if (active[1 - mine] != 0) ++clashes;
                    ++active[mine];
                }
                // The mutex is free here but the kernels are still held, which gives other threads
                // a chance to enter.
                std::this_thread::yield();
                std::lock_guard lock(mutex);
                --active[mine];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_EQ(active, (std::array<int, 2>{0, 0}));
}

}  // namespace
}  // namespace platform::vision
