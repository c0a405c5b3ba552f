#include "platform/foundation/Bundle.h"

#include "platform/foundation/BuildInfo.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

std::mutex& bundleMutex() {
    static std::mutex mutex;
    return mutex;
}

BundleInfo& current() {
    static BundleInfo info{std::string(kBuildBundleIdentifier), std::string(kBuildBundleVersion)};
    return info;
}

}  // namespace

BundleInfo Bundle::main() {
    std::lock_guard lock(bundleMutex());
    return current();
}

std::optional<std::string> Bundle::mainIdentifier() { return main().identifier; }

BundleInfo Bundle::exchangeMain(BundleInfo info) {
    std::lock_guard lock(bundleMutex());
    return std::exchange(current(), std::move(info));
}

}  // namespace platform
