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

// `Lines` decides which text a line gets: ResultIterator's puts right-to-left words in
// reading order, LTRResultIterator's keeps them in the order they stand.
template <typename Lines>
std::optional<RecognizedTextObservation> observation(const Lines& line, const PreparedGeometry& geometry) {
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

template <typename Lines>
std::vector<RecognizedTextObservation> observations(Lines& line, const PreparedGeometry& geometry) {
    std::vector<RecognizedTextObservation> lines;
    do {
        if (auto found = observation(line, geometry)) lines.push_back(std::move(*found));
    } while (line.Next(tesseract::RIL_TEXTLINE));
    return lines;
}

bool hasRightToLeftWords(tesseract::LTRResultIterator words) {
    do {
        const auto direction = words.WordDirection();
        if (direction == tesseract::DIR_RIGHT_TO_LEFT || direction == tesseract::DIR_MIX) return true;
    } while (words.Next(tesseract::RIL_WORD));
    return false;
}

}  // namespace

std::string lineText(const char* text) {
    if (text == nullptr) return {};
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

std::vector<RecognizedTextObservation> readTextLines(tesseract::TessBaseAPI& engine, const PreparedGeometry& geometry) {
    std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator) return {};
    // ResultIterator goes back to the top of the page to find where each line and word
    // starts, so reading a page through it takes time that grows with the square of its
    // words: 2.8 s for a full 1920 x 1080 screen of 13 px text, over ten minutes for
    // 7680 x 4320. Its base class walks the page once, in the order the words stand,
    // which is the reading order unless some words run right to left.
    tesseract::LTRResultIterator inPlace(*iterator);
    if (hasRightToLeftWords(inPlace)) return observations(*iterator, geometry);
    return observations(inPlace, geometry);
}

}  // namespace platform::vision
