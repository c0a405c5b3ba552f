#pragma once

#include "platform/foundation/ScopedOverride.h"

#include <optional>
#include <string>

namespace platform {

// What the running program knows about itself. The identifier and version are compiled
// in; tests replace them with ScopedBundleOverride.
struct BundleInfo {
    std::optional<std::string> identifier;
    std::string shortVersion;
};

namespace Bundle {
BundleInfo main();
std::optional<std::string> mainIdentifier();
// Replaces the main bundle's information and returns what it was.
BundleInfo exchangeMain(BundleInfo info);
}  // namespace Bundle

// Replaces the main bundle's information for the lifetime of the object.
using ScopedBundleOverride = ScopedOverride<BundleInfo, &Bundle::exchangeMain>;

}  // namespace platform
