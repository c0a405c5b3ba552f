#pragma once

#include <optional>
#include <string_view>

namespace corvane {

// The names of the machine-learning runtime's parts, in the order they are looked for:
// "e5rt", "espresso", "anecf". An error text that mentions one came from the compute
// layer rather than from the request or the image.
//
// The first of them that `text` contains, ignoring letter case.
std::optional<std::string_view> firstRuntimeMarker(std::string_view text);

}  // namespace corvane
