#pragma once

#include "platform/foundation/ScopedOverride.h"
#include "platform/vision/BarcodeDetector.h"

#include <memory>

namespace platform::vision {

// The bar-code detector the program reads codes with. The application sets it at start-up;
// until then it is one that fails every detection with VNErrorUnsupportedRequest, so a code
// capture before that ends in its failure message rather than in "no code". Any thread.
std::shared_ptr<BarcodeDetector> defaultBarcodeDetector();
// Sets it (none: the one that reads nothing) and returns the one it replaces.
std::shared_ptr<BarcodeDetector> exchangeDefaultBarcodeDetector(std::shared_ptr<BarcodeDetector> detector);

// Installs a detector for the lifetime of the object (tests).
using ScopedDefaultBarcodeDetector =
    ScopedOverride<std::shared_ptr<BarcodeDetector>, &exchangeDefaultBarcodeDetector>;

}  // namespace platform::vision
