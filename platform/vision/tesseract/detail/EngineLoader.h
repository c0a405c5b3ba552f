#pragma once

#include "platform/vision/tesseract/detail/EngineSettings.h"

#include <filesystem>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace platform::vision {

// Loads a Tesseract engine (LSTM models only: the Debian models carry no legacy engine)
// from the models in `tessdata` with `settings`. Slow: it reads the models from disk.
// Throws VNErrorInvalidModel (Foundation form) when a model is missing or cannot be loaded,
// VNErrorOutOfMemory when memory runs out, and the POSIX error of a user-words file that
// cannot be written.
std::unique_ptr<tesseract::TessBaseAPI> loadEngine(const std::filesystem::path& tessdata,
                                                   const EngineSettings& settings);

}  // namespace platform::vision
