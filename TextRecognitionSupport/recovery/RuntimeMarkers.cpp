#include "TextRecognitionSupport/recovery/RuntimeMarkers.h"

#include <algorithm>
#include <string>

namespace corvane {

std::optional<std::string_view> firstRuntimeMarker(std::string_view text) {
    // No character outside ASCII lower-cases into the letters of these markers, so an
    // ASCII lower-casing finds exactly what a full Unicode one would.
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    for (std::string_view marker : {std::string_view("e5rt"), std::string_view("espresso"), std::string_view("anecf")}) {
        if (lowered.find(marker) != std::string::npos) return marker;
    }
    return std::nullopt;
}

}  // namespace corvane
