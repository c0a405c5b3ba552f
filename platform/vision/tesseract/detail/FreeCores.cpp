/*
 * Takes the smaller of the machine's core count and the calling thread's affinity mask, asking for
 * both on every call.
 */
#include "platform/vision/tesseract/detail/FreeCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace platform::vision {
namespace {

std::size_t coresOfAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 0;
    return static_cast<std::size_t>(CPU_COUNT(&set));
}

}  // namespace

std::size_t freeCores() {
    const std::size_t machine = std::thread::hardware_concurrency();  // 0 when unknown
    const std::size_t allowed = coresOfAffinity();
    // A 0 means that source gave no answer, and min would return it; the other count is used, or
    // 1.
    if (machine == 0 || allowed == 0) return std::max<std::size_t>({machine, allowed, 1});
    return std::min(machine, allowed);
}

}  // namespace platform::vision
