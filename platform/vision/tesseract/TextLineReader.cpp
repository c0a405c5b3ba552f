#include "platform/vision/tesseract/TextLineReader.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace platform::vision {
namespace {

struct TextDeleter {
    void operator()(char* text) const noexcept { delete[] text; }
};

std::optional<RecognizedTextObservation> observation(tesseract::ResultIterator& line,
                                                     const PreparedGeometry& geometry) {
    const std::unique_ptr<char, TextDeleter> raw(line.GetUTF8Text(tesseract::RIL_TEXTLINE));
    std::string text = lineText(raw.get());
    if (text.empty()) return std::nullopt;
    PixelRect box;
    if (!line.BoundingBox(tesseract::RIL_TEXTLINE, &box.left, &box.top, &box.right, &box.bottom)) return std::nullopt;
    const float confidence = std::clamp(line.Confidence(tesseract::RIL_TEXTLINE) / 100.0F, 0.0F, 1.0F);
    RecognizedTextObservation result;
    result.candidates.push_back({std::move(text), confidence});
    result.confidence = confidence;
    result.boundingBox = normalizedBox(box, geometry);
    return result;
}

}  // namespace

std::string lineText(const char* text) {
    if (text == nullptr) return {};
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

std::vector<RecognizedTextObservation> readTextLines(tesseract::TessBaseAPI& engine, const PreparedGeometry& geometry) {
    std::vector<RecognizedTextObservation> lines;
    std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator) return lines;
    do {
        if (auto line = observation(*iterator, geometry)) lines.push_back(std::move(*line));
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

}  // namespace platform::vision
