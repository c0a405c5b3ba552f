#pragma once

#include <string>
#include <string_view>

namespace corvane::helpers {

// Used only when the main bundle carries no identifier; it passes validatedBundleIdentifier.
inline constexpr std::string_view kFallbackBundleIdentifier = "app.corvane.Corvane";

// The main bundle's version, "1.0.0" when it has none.
std::string bundleShortVersion();

// The main bundle's identifier, kFallbackBundleIdentifier when it has none.
std::string appBundleIdentifier();

}  // namespace corvane::helpers
