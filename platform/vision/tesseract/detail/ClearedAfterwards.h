#pragma once

#include <tesseract/baseapi.h>

namespace platform::vision {

// Clears an engine's image and results whichever way its work ends, so the engine goes
// back to the pool holding nothing of the capture.
class ClearedAfterwards {
public:
    explicit ClearedAfterwards(tesseract::TessBaseAPI& engine) : engine_(engine) {}
    ~ClearedAfterwards() { engine_.Clear(); }
    ClearedAfterwards(const ClearedAfterwards&) = delete;
    ClearedAfterwards& operator=(const ClearedAfterwards&) = delete;

private:
    tesseract::TessBaseAPI& engine_;
};

}  // namespace platform::vision
