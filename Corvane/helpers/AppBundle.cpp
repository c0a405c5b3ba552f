#include "Corvane/helpers/AppBundle.h"

#include "platform/foundation/Bundle.h"

namespace corvane::helpers {

// An empty value counts as none, as it does for the log's subsystem.
std::string bundleShortVersion() {
    auto version = platform::Bundle::main().shortVersion;
    return version.empty() ? std::string("1.0.0") : version;
}

std::string appBundleIdentifier() {
    auto identifier = platform::Bundle::mainIdentifier();
    if (!identifier || identifier->empty()) return std::string(kFallbackBundleIdentifier);
    return *identifier;
}

}  // namespace corvane::helpers
