#pragma once

#include "platform/foundation/ScopedOverride.h"

namespace platform {

// Which generation of the platform's recognition and compute interfaces the program
// behaves as. The newest is the default; tests switch it to reach the older branches
// (major versions 12 to 15).
struct CapabilityProfile {
    int systemMajorVersion = 15;

    bool isAtLeast(int major) const { return systemMajorVersion >= major; }

    static CapabilityProfile current();
    // Makes `profile` the current one and returns the one it replaces.
    static CapabilityProfile exchangeCurrent(CapabilityProfile profile);
};

// Replaces the current profile for the lifetime of the object.
using ScopedCapabilityProfile = ScopedOverride<CapabilityProfile, &CapabilityProfile::exchangeCurrent>;

}  // namespace platform
