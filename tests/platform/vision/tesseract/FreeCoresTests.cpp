/*
 * Compares freeCores() with the affinity mask the kernel reports, then narrows that mask to one
 * and to two CPUs and expects the count to follow.
 */
#include "platform/vision/tesseract/detail/FreeCores.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform::vision {
namespace {

// On a thread of its own, bound to fewer cores, so the rest of the tests keep theirs.
TEST(FreeCores, CountsTheCoresTheProcessMayRunOnNotThoseOfTheMachine) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    const auto machine = std::thread::hardware_concurrency();
    EXPECT_EQ(freeCores(), std::min<std::size_t>(static_cast<std::size_t>(CPU_COUNT(&allowed)), machine));

    // Stays 0 if binding fails, so the check for 1 fails too.
    std::size_t boundToOne = 0;
    std::size_t boundToTwo = 0;
    std::thread([&] {
        std::vector<std::size_t> cpus;
        // Picks CPU numbers set in the mask: with only 2 and 5 allowed, binding to 0 would fail.
        for (std::size_t cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
        }
        cpu_set_t bound;
        CPU_ZERO(&bound);
        CPU_SET(cpus.front(), &bound);
        if (sched_setaffinity(0, sizeof(bound), &bound) == 0) boundToOne = freeCores();
        if (cpus.size() == 2) {
            CPU_SET(cpus.back(), &bound);
            if (sched_setaffinity(0, sizeof(bound), &bound) == 0) boundToTwo = freeCores();
        }
    }).join();
    EXPECT_EQ(boundToOne, 1U);
    // With a single allowed CPU the two-core step never ran and boundToTwo is still 0.
    if (CPU_COUNT(&allowed) >= 2) {
        EXPECT_EQ(boundToTwo, 2U);
    }
}

}  // namespace
}  // namespace platform::vision
