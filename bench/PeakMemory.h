#pragma once

namespace corvane::bench {

// The largest resident set of this process so far, in MiB (getrusage's ru_maxrss).
double processPeakMemoryMiB();

}  // namespace corvane::bench
