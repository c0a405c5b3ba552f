#pragma once

#include "bench/BenchmarkCase.h"
#include "bench/BenchmarkImage.h"

#include <filesystem>

namespace corvane::bench {

// Draws a case the way a Linux desktop draws text on screen and returns it as an image
// whose expected text reads the left column before the right one. Its `file` is left
// empty. Throws std::runtime_error for a font it does not know.
BenchmarkImage renderFixture(const BenchmarkCase& benchmarkCase);

// The installed font file of a family the cases name.
std::filesystem::path fontFile(const std::string& family);

}  // namespace corvane::bench
