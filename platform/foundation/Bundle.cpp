/*
 * Holds the program's bundle information in one process-wide slot, filled from the compiled-in
 * values on first use, which main() reads and exchangeMain() replaces.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/BuildInfo.h"
#include "platform/foundation/ProcessSlot.h"

#include <utility>

namespace platform {
namespace {

ProcessSlot<BundleInfo>& current() {
    static ProcessSlot<BundleInfo> info{
        BundleInfo{std::string(kBuildBundleIdentifier), std::string(kBuildBundleVersion)}};
    return info;
}

}  // namespace

BundleInfo Bundle::main() { return current().current(); }

std::optional<std::string> Bundle::mainIdentifier() { return main().identifier; }

BundleInfo Bundle::exchangeMain(BundleInfo info) { return current().exchange(std::move(info)); }

}  // namespace platform
