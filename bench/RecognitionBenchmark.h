#pragma once

#include "bench/BenchmarkOptions.h"

#include <ostream>

namespace corvane::bench {

// Measures the images the options name and prints the figures to `out`, progress to
// `progress`. The figures are reported, never judged by the exit status: returns 0 once
// everything was measured. Throws std::runtime_error when the images cannot be prepared.
int runRecognitionBenchmark(const BenchmarkOptions& options, std::ostream& out, std::ostream& progress);

}  // namespace corvane::bench
