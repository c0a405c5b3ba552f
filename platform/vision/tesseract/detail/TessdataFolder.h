#pragma once

#include <filesystem>

namespace platform::vision {

// The folder of Tesseract's models, fixed when the program was built. The environment
// (TESSDATA_PREFIX) is never consulted: a reading must not load a model that someone
// else put in its way.
const std::filesystem::path& tessdataFolder();

}  // namespace platform::vision
