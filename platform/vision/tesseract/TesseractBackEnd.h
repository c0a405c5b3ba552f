// One of the Tesseract back end's three face headers, with TesseractRecognizer.h and
// TesseractImageAnalyzer.h: code outside platform/vision/tesseract includes only these.
// Everything in detail/ is how they work inside, for this library and its tests alone.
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

// Makes the back end on the build's models and sets its recognizer and its analyzer as the
// process's default ones (what requests made without a recognizer use, and the analyzer). The application calls this
// once at start-up, before its first request.
TesseractBackEnd installTesseractBackEnd();

}  // namespace platform::vision
