/*
 * Maps backends to their text names and back. Parsing compares against the names rawValue writes,
 * so the two directions agree.
 */
#include "TextRecognitionSupport/recovery/Backend.h"

namespace corvane::TextRecognitionRecovery {

std::string_view rawValue(Backend backend) {
    switch (backend) {
        case Backend::automatic: return "automatic";
        case Backend::gpu: return "gpu";
        case Backend::cpu: return "cpu";
    }
    return "automatic";
}

std::optional<Backend> backendFromRawValue(std::string_view text) {
    // A new backend must join this list too, or its name will not parse.
    for (Backend backend : {Backend::automatic, Backend::gpu, Backend::cpu}) {
        if (rawValue(backend) == text) return backend;
    }
    return std::nullopt;
}

}  // namespace corvane::TextRecognitionRecovery
