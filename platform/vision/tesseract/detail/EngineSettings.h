#pragma once

#include "platform/vision/tesseract/detail/DotProductKernels.h"

#include <compare>
#include <string>
#include <vector>

namespace platform::vision {

// What a Tesseract engine is loaded with. These settings only take effect when a model is
// loaded, so engines are kept and shared by them; everything else is set per reading.
struct EngineSettings {
    std::vector<std::string> traineddata;  // models in order of preference ("chi_sim", "eng")
    bool dictionaries = true;              // the models' word lists (language correction)
    std::vector<std::string> userWords;    // custom words added to the word lists
    // The model's weights are laid out for the kernels active while it loads.
    DotProductKernels kernels = DotProductKernels::best;

    // "chi_sim+eng", the form Tesseract takes a list of models in.
    std::string languageString() const;

    auto operator<=>(const EngineSettings&) const = default;
};

}  // namespace platform::vision
