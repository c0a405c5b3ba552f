#pragma once

namespace platform {

// Which generation of the platform's recognition and compute interfaces the program
// behaves as. The newest is the default; tests switch it to reach the older branches
// (major versions 12 to 15).
struct CapabilityProfile {
    int systemMajorVersion = 15;

    bool isAtLeast(int major) const { return systemMajorVersion >= major; }

    static CapabilityProfile current();
};

// Replaces the current profile for the lifetime of the object.
class ScopedCapabilityProfile {
public:
    explicit ScopedCapabilityProfile(CapabilityProfile profile);
    ~ScopedCapabilityProfile();
    ScopedCapabilityProfile(const ScopedCapabilityProfile&) = delete;
    ScopedCapabilityProfile& operator=(const ScopedCapabilityProfile&) = delete;

private:
    int previous_;
};

}  // namespace platform
