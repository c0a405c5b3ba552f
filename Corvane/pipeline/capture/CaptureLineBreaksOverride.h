#pragma once

#include <optional>

namespace corvane::pipeline {

// The line-break choice of the capture in progress: true keeps the lines, false joins them,
// none leaves it to the "LineSettings" setting. Written when a capture begins and never
// reset, so it holds the choice of the last capture that began. Main thread.
extern std::optional<bool> captureLineBreaksOverride;

}  // namespace corvane::pipeline
