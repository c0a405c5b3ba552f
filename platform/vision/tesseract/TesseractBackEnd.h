#pragma once

#include "platform/vision/tesseract/TesseractImageAnalyzer.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"

#include <memory>

namespace platform::vision {

// The recognizer and the image analyzer over one pool of engines, so a model loaded for
// one serves the other.
struct TesseractBackEnd {
    std::shared_ptr<TesseractRecognizer> recognizer;
    std::shared_ptr<TesseractImageAnalyzer> analyzer;
};

// Makes the back end on the build's models and sets its recognizer as the process's
// default one (what requests made without a recognizer use). The application calls this
// once at start-up, before its first request.
TesseractBackEnd installTesseractBackEnd();

}  // namespace platform::vision
