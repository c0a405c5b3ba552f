#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The UUID written in `text` (8-4-4-4-12 hexadecimal digits, either case) in the form this
// program writes: upper case. Nothing when `text` is not exactly such a UUID. Files that
// people may edit by hand compare identifiers in this form, so "ab…" and "AB…" are one id.
std::optional<std::string> canonicalUUIDString(std::string_view text);

}  // namespace platform
