#pragma once

#include <optional>
#include <string>

namespace corvane {

// Returns the identifier unchanged when it may name a per-application folder: present,
// not empty, not "." or "..", and made only of ASCII letters, digits, "." and "-".
// Throws CacheResetError::invalidBundleIdentifier otherwise.
std::string validatedBundleIdentifier(const std::optional<std::string>& identifier);

}  // namespace corvane
