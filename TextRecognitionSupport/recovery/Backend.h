#pragma once

#include <optional>
#include <string_view>

namespace corvane::TextRecognitionRecovery {

// The compute backend of one recognition attempt.
enum class Backend {
    automatic,  // no compute controls
    gpu,        // stages pinned to a graphics processor where possible
    cpu,        // stages pinned to the main processor
};

std::string_view rawValue(Backend backend);

// Exactly "automatic", "gpu" or "cpu" (letter case counts); nothing for any other text.
std::optional<Backend> backendFromRawValue(std::string_view text);

}  // namespace corvane::TextRecognitionRecovery
