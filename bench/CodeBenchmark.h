#pragma once

#include "bench/CodeBenchmarkOptions.h"

#include <ostream>

namespace corvane::bench {

// Reads the images the options name with our detector and zbarimg and prints the figures
// to `out`, progress to `progress`. The figures are reported, never judged by the exit
// status: returns 0 once everything was read. Throws std::runtime_error when the images
// cannot be prepared.
int runCodeBenchmark(const CodeBenchmarkOptions& options, std::ostream& out, std::ostream& progress);

}  // namespace corvane::bench
