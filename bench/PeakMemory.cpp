/*
 * Asks the kernel for the peak resident memory of the running process.
 */
#include "bench/PeakMemory.h"

#include <sys/resource.h>

namespace corvane::bench {

double processPeakMemoryMiB() {
    rusage usage{};
    // A failed call gives 0, so a zero means no figure.
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts KiB
}

}  // namespace corvane::bench
