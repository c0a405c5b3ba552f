#include "platform/vision/tesseract/detail/EngineThread.h"

#include <omp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

// The entries GCC's code (the engine's among it) opens OpenMP regions through. The tests
// call them as that code does, so they behave alike whatever compiler builds the tests.
extern "C" {
void GOMP_parallel(void (*body)(void*), void* data, unsigned threads, unsigned flags);
void GOMP_parallel_sections(void (*body)(void*), void* data, unsigned threads, unsigned count, unsigned flags);
unsigned GOMP_sections_next();
void GOMP_sections_end_nowait();
}

namespace platform::vision {
namespace {

// What the bodies of the regions saw.
struct RegionView {
    std::mutex mutex;
    std::thread::id caller = std::this_thread::get_id();
    std::vector<unsigned> sections;  // the sections run, in the order they ran
    int bodies = 0;                  // how many threads ran the body of the plain region
    int level = -1;                  // nesting level of regions: 0 when no team was started
    int teamSize = 0;
    bool otherThread = false;

    void saw() {
        level = omp_get_level();
        teamSize = omp_get_num_threads();
        otherThread = otherThread || std::this_thread::get_id() != caller;
    }
};

// A `parallel sections` region of three sections, as GCC outlines it: each thread of the
// team takes the next section until none is left.
void sectionsBody(void* data) {
    auto& view = *static_cast<RegionView*>(data);
    for (unsigned section = GOMP_sections_next(); section != 0; section = GOMP_sections_next()) {
        const std::lock_guard lock(view.mutex);
        view.sections.push_back(section);
        view.saw();
    }
    GOMP_sections_end_nowait();
}

void plainBody(void* data) {
    auto& view = *static_cast<RegionView*>(data);
    const std::lock_guard lock(view.mutex);
    ++view.bodies;
    view.saw();
}

struct ThreadRegions {
    bool runsInline = false;
    RegionView sections;
    RegionView plain;
};

void runRegions(ThreadRegions& regions, unsigned teamSize, bool engine) {
    std::thread([&] {
        if (engine) keepEngineOnThisThread();
        regions.runsInline = runsRegionsInline();
        regions.sections.caller = regions.plain.caller = std::this_thread::get_id();
        GOMP_parallel_sections(sectionsBody, &regions.sections, teamSize, 3, 0);
        GOMP_parallel(plainBody, &regions.plain, teamSize, 0);
    }).join();
}

TEST(EngineThread, RunsTheEnginesRegionsOnTheThreadItselfWithoutATeam) {
    ThreadRegions regions;
    runRegions(regions, 4, true);
    EXPECT_TRUE(regions.runsInline);
    EXPECT_EQ(regions.sections.sections, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(regions.plain.bodies, 1);
    for (const RegionView* view : {&regions.sections, &regions.plain}) {
        EXPECT_EQ(view->level, 0);  // libgomp's team of one would be level 1
        EXPECT_EQ(view->teamSize, 1);
        EXPECT_FALSE(view->otherThread);
    }
}

TEST(EngineThread, LeavesOtherThreadsTheirTeams) {
    if (omp_get_thread_limit() < 2) GTEST_SKIP() << "OpenMP is limited to one thread here";
    ThreadRegions regions;
    runRegions(regions, 2, false);
    EXPECT_FALSE(regions.runsInline);
    std::sort(regions.sections.sections.begin(), regions.sections.sections.end());
    EXPECT_EQ(regions.sections.sections, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(regions.plain.bodies, 2);
    EXPECT_EQ(regions.plain.level, 1);
    EXPECT_EQ(regions.plain.teamSize, 2);
}

}  // namespace
}  // namespace platform::vision
