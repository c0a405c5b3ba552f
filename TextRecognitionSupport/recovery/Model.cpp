/*
 * Maps models to their text names and back, with one switch serving both directions so the two
 * cannot disagree.
 */
#include "TextRecognitionSupport/recovery/Model.h"

#include <array>

namespace corvane::TextRecognitionRecovery {
namespace {

// modelFromRawValue searches only this list, so a model left out would have a name that never
// parses back.
constexpr std::array kModels{Model::primary, Model::fast, Model::revision2Accurate, Model::revision2Fast};

}  // namespace

std::string_view rawValue(Model model) {
    switch (model) {
        case Model::primary: return "primary";
        case Model::fast: return "fast";
        case Model::revision2Accurate: return "revision2Accurate";
        case Model::revision2Fast: return "revision2Fast";
    }
    return "primary";
}

std::optional<Model> modelFromRawValue(std::string_view text) {
    for (Model model : kModels) {
        if (rawValue(model) == text) return model;
    }
    return std::nullopt;
}

}  // namespace corvane::TextRecognitionRecovery
