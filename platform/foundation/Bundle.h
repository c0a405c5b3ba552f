#pragma once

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
}  // namespace Bundle

// Replaces the main bundle's information for the lifetime of the object.
class ScopedBundleOverride {
public:
    explicit ScopedBundleOverride(BundleInfo info);
    ~ScopedBundleOverride();
    ScopedBundleOverride(const ScopedBundleOverride&) = delete;
    ScopedBundleOverride& operator=(const ScopedBundleOverride&) = delete;

private:
    BundleInfo previous_;
};

}  // namespace platform
