#pragma once

#include "platform/foundation/ScopedOverride.h"
#include "platform/vision/ImageAnalyzer.h"

#include <memory>

namespace platform::vision {

// The image analyzer the program reads with. The application sets it at start-up; until
// then it is one that reads no language and fails every analysis with
// VNErrorUnsupportedRequest. Any thread.
std::shared_ptr<ImageAnalyzer> defaultImageAnalyzer();
// Sets it (none: the one that reads nothing) and returns the one it replaces.
std::shared_ptr<ImageAnalyzer> exchangeDefaultImageAnalyzer(std::shared_ptr<ImageAnalyzer> analyzer);

// Installs an analyzer for the lifetime of the object (tests).
using ScopedDefaultImageAnalyzer =
    ScopedOverride<std::shared_ptr<ImageAnalyzer>, &exchangeDefaultImageAnalyzer>;

}  // namespace platform::vision
