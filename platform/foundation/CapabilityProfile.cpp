/*
 * Keeps the current profile as a single atomic major version, so reading and exchanging it from
 * several threads needs no lock.
 */
#include "platform/foundation/CapabilityProfile.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> currentMajor{CapabilityProfile{}.systemMajorVersion};
}

CapabilityProfile CapabilityProfile::current() { return CapabilityProfile{currentMajor.load()}; }

CapabilityProfile CapabilityProfile::exchangeCurrent(CapabilityProfile profile) {
    return CapabilityProfile{currentMajor.exchange(profile.systemMajorVersion)};
}

}  // namespace platform
