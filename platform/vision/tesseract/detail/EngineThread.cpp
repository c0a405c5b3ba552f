#include "platform/vision/tesseract/detail/EngineThread.h"

#include <dlfcn.h>
#include <omp.h>

namespace platform::vision {
namespace {

// Set on the threads that run engines: there every OpenMP region gets a team of one.
thread_local bool engineThread = false;

// The sections of the `parallel sections` region an engine thread runs by itself.
struct InlineSections {
    bool active = false;
    unsigned count = 0;
    unsigned next = 1;
};
thread_local InlineSections inlineSections;

template <typename Function>
Function nextDefinition(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void keepEngineOnThisThread() {
    omp_set_max_active_levels(0);
    engineThread = true;
}

bool runsRegionsInline() { return engineThread; }

}  // namespace platform::vision

// libgomp ends every parallel region, even one of a single thread, with a futex wake-up
// system call, and the engine's LSTM layers open a `parallel sections` region per time
// step of every line: about 14,000 system calls for a three-line capture, a fifth of its
// reading time on this machine's virtual processors. On an engine thread the team would be
// one thread anyway, so the region's body runs straight on it, which is what libgomp would
// run, without the team around it. Orphaned work-sharing constructs are valid outside any
// region, so only the sections of the region itself need serving here; the engine opens no
// sections inside its sections. Every other thread gets libgomp's own regions.
extern "C" {

void GOMP_parallel(void (*body)(void*), void* data, unsigned threads, unsigned flags);
void GOMP_parallel_sections(void (*body)(void*), void* data, unsigned threads, unsigned count, unsigned flags);
unsigned GOMP_sections_next();
void GOMP_sections_end_nowait();

void GOMP_parallel(void (*body)(void*), void* data, unsigned threads, unsigned flags) {
    if (platform::vision::runsRegionsInline()) {
        body(data);
        return;
    }
    using Parallel = void (*)(void (*)(void*), void*, unsigned, unsigned);
    static const auto parallel = platform::vision::nextDefinition<Parallel>("GOMP_parallel");
    parallel(body, data, threads, flags);
}

void GOMP_parallel_sections(void (*body)(void*), void* data, unsigned threads, unsigned count, unsigned flags) {
    auto& sections = platform::vision::inlineSections;
    if (platform::vision::runsRegionsInline() && !sections.active) {
        sections = {true, count, 1};
        body(data);
        sections = {};
        return;
    }
    using ParallelSections = void (*)(void (*)(void*), void*, unsigned, unsigned, unsigned);
    static const auto parallelSections = platform::vision::nextDefinition<ParallelSections>("GOMP_parallel_sections");
    parallelSections(body, data, threads, count, flags);
}

unsigned GOMP_sections_next() {
    auto& sections = platform::vision::inlineSections;
    if (sections.active) return sections.next <= sections.count ? sections.next++ : 0;
    using SectionsNext = unsigned (*)();
    static const auto sectionsNext = platform::vision::nextDefinition<SectionsNext>("GOMP_sections_next");
    return sectionsNext();
}

void GOMP_sections_end_nowait() {
    if (platform::vision::inlineSections.active) return;
    using SectionsEnd = void (*)();
    static const auto sectionsEnd = platform::vision::nextDefinition<SectionsEnd>("GOMP_sections_end_nowait");
    sectionsEnd();
}

}  // extern "C"
