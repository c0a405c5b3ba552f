/*
 * Defines one optional flag for the whole program, absent at start.
 */
#include "Corvane/pipeline/CaptureLineBreaksOverride.h"

namespace corvane::pipeline {

std::optional<bool> captureLineBreaksOverride;

}  // namespace corvane::pipeline
