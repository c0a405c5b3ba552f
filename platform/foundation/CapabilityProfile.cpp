#include "platform/foundation/CapabilityProfile.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> currentMajor{CapabilityProfile{}.systemMajorVersion};
}

CapabilityProfile CapabilityProfile::current() { return CapabilityProfile{currentMajor.load()}; }

ScopedCapabilityProfile::ScopedCapabilityProfile(CapabilityProfile profile)
    : previous_(currentMajor.exchange(profile.systemMajorVersion)) {}

ScopedCapabilityProfile::~ScopedCapabilityProfile() { currentMajor.store(previous_); }

}  // namespace platform
