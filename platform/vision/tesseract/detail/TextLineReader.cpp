#include "platform/vision/tesseract/detail/TextLineReader.h"

#include "platform/vision/tesseract/detail/HanKanaSpacing.h"
#include "platform/vision/tesseract/detail/LineWords.h"
#include "platform/vision/tesseract/detail/MonospaceGaps.h"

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

// GetUTF8Text is not virtual: each iterator's own gives its order of the words.
template <typename Element>
std::string textOf(const Element& element, tesseract::PageIteratorLevel level) {
    const std::unique_ptr<char, TextDeleter> raw(element.GetUTF8Text(level));
    return lineText(raw.get());
}

// The whole grey page the engine was given, in the coordinates of its boxes (its black and
// white page covers only the rectangle it was told to read). The engine keeps it.
class InkPage {
public:
    explicit InkPage(tesseract::TessBaseAPI& engine) : page_(engine.GetInputImage()) {
        if (page_ != nullptr && pixGetDepth(page_) != 8) page_ = nullptr;
    }

    PIX* get() const { return page_; }

private:
    PIX* page_;
};

// What a line's words are read with: the page's ink, and the first of the engine's models
// ("kor" of "kor+eng") with its reader of the words the others read.
struct LineContext {
    InkPage& ink;
    std::string firstModel;
    FirstModelWords& rereading;
};

std::string firstModelOf(tesseract::TessBaseAPI& engine) {
    const char* languages = engine.GetInitLanguagesAsString();
    const std::string all = languages != nullptr ? languages : "";
    return all.substr(0, all.find('+'));
}

std::vector<PixelRect> characterBoxesOf(const tesseract::LTRResultIterator& word) {
    std::vector<PixelRect> boxes;
    tesseract::LTRResultIterator symbol(word);
    do {
        PixelRect box;
        symbol.BoundingBox(tesseract::RIL_SYMBOL, &box.left, &box.top, &box.right, &box.bottom);
        boxes.push_back(box);
    } while (!symbol.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) && symbol.Next(tesseract::RIL_SYMBOL));
    return boxes;
}

std::vector<LineWord> wordsOf(const tesseract::LTRResultIterator& line, std::string_view firstModel) {
    std::vector<LineWord> words;
    tesseract::LTRResultIterator word(line);
    do {
        LineWord found{textOf(word, tesseract::RIL_WORD), {}};
        found.spaceBefore = word.BlanksBeforeWord() > 0;
        const char* model = word.WordRecognitionLanguage();
        found.byLaterModel = model != nullptr && model != firstModel;
        found.confidence = word.Confidence(tesseract::RIL_WORD);
        word.BoundingBox(tesseract::RIL_WORD, &found.box.left, &found.box.top, &found.box.right, &found.box.bottom);
        if (needsCharacterBoxes(found.text)) found.characters = characterBoxesOf(word);
        if (!found.text.empty()) words.push_back(std::move(found));
    } while (!word.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && word.Next(tesseract::RIL_WORD));
    return words;
}

int baselineOf(const tesseract::LTRResultIterator& line) {
    int left = 0, leftY = 0, right = 0, rightY = 0;
    if (!line.Baseline(tesseract::RIL_TEXTLINE, &left, &leftY, &right, &rightY)) return 0;
    return (leftY + rightY) / 2;
}

// A line whose words run left to right, as the engine read it or as its ink corrects it.
// Its words are joined as the engine writes out a page, not as it writes out a line (with
// a space between every two words, Han characters and Hangul syllables read as words of
// their own among them).
std::string inkCorrectedText(const tesseract::LTRResultIterator& line, LineContext& context) {
    auto words = wordsOf(line, context.firstModel);
    if (PIX* page = context.ink.get(); page != nullptr && !words.empty()) {
        context.rereading.correct(words, *page);
        const int baseline = baselineOf(line);
        correctFromInk(words, *page, baseline);
        dropSpacesWithoutEmptyCell(words, *page, baseline);
    }
    return joinedWords(words);
}

std::string readingText(const tesseract::LTRResultIterator& line, LineContext& context) {
    return inkCorrectedText(line, context);
}

// Words running right to left keep the engine's text: the ink corrections look for marks
// at the head of a left-to-right line.
std::string readingText(const tesseract::ResultIterator& line, LineContext&) {
    return textOf(line, tesseract::RIL_TEXTLINE);
}

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char letter) { return letter == ' ' || letter == '\t'; });
}

// `Lines` decides which text a line gets: ResultIterator's puts right-to-left words in
// reading order, LTRResultIterator's keeps them in the order they stand.
template <typename Lines>
std::optional<RecognizedTextObservation> observation(const Lines& line, const PreparedGeometry& geometry,
                                                     LineContext& context) {
    std::string text = withoutSpacesBetweenHanAndKana(readingText(line, context));
    // A frame or a rule the engine took for a line of text reads as spaces alone.
    if (blank(text)) return std::nullopt;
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
std::vector<RecognizedTextObservation> observations(Lines& line, const PreparedGeometry& geometry,
                                                    LineContext& context) {
    std::vector<RecognizedTextObservation> lines;
    do {
        if (auto found = observation(line, geometry, context)) lines.push_back(std::move(*found));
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

std::vector<RecognizedTextObservation> readTextLines(tesseract::TessBaseAPI& engine, const PreparedGeometry& geometry,
                                                     FirstModelWords& firstModel) {
    std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator) return {};
    // ResultIterator goes back to the top of the page to find where each line and word
    // starts, so reading a page through it takes time that grows with the square of its
    // words: 2.8 s for a full 1920 x 1080 screen of 13 px text, over ten minutes for
    // 7680 x 4320. Its base class walks the page once, in the order the words stand,
    // which is the reading order unless some words run right to left.
    tesseract::LTRResultIterator inPlace(*iterator);
    InkPage ink(engine);
    LineContext context{ink, firstModelOf(engine), firstModel};
    if (hasRightToLeftWords(inPlace)) return observations(*iterator, geometry, context);
    return observations(inPlace, geometry, context);
}

}  // namespace platform::vision
