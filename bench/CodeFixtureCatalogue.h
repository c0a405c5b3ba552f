#pragma once

#include "bench/CodeFixture.h"

#include <vector>

namespace corvane::bench {

// The benchmark's own fixtures, always the same: QR codes at every error-correction level
// and at module sizes from 2 px, Data Matrix, Code 128 and EAN-13, in the light theme and
// inverted in the dark one, codes beside text, two codes in one image, codes at an angle,
// and screenshots scaled by 1.25 and 1.5. A name holds the word "dark" exactly when the
// theme is dark, and "scaled" exactly when the image is scaled.
std::vector<CodeFixture> codeFixtures();

}  // namespace corvane::bench
