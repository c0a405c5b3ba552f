#pragma once

#include <optional>
#include <string_view>

namespace corvane::TextRecognitionRecovery {

// The recognition model of one attempt: the caller's request, then lighter or older
// models that may get through where it failed.
enum class Model {
    primary,            // the caller's request as configured
    fast,               // the same request at the fast level
    revision2Accurate,  // an older request at revision 2, accurate level
    revision2Fast,      // an older request at revision 2, fast level
};

std::string_view rawValue(Model model);

// Exactly one of the case names; nothing for any other text.
std::optional<Model> modelFromRawValue(std::string_view text);

}  // namespace corvane::TextRecognitionRecovery
