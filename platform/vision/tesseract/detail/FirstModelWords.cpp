#include "platform/vision/tesseract/detail/FirstModelWords.h"

#include "platform/vision/HanKanaCharacters.h"
#include "platform/vision/tesseract/detail/EastAsianScripts.h"
#include "platform/vision/tesseract/detail/TextLineReader.h"

#include <tesseract/baseapi.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace platform::vision {
namespace {

struct TextDeleter {
    void operator()(char* text) const noexcept { delete[] text; }
};

bool isHangulSyllable(UChar32 c) {
    const auto type = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
    return type == U_HST_LV_SYLLABLE || type == U_HST_LVT_SYLLABLE;
}

// Room around a word's box, in parts of its height: its ink may reach a little beyond the
// box the other model gave it, and the word beside it stands a space away.
constexpr int kAcrossShare = 8;
constexpr int kUpDownShare = 4;

struct ScriptCount {
    int own = 0;
    int lettersAndDigits = 0;
    bool valid = true;
};

ScriptCount scriptCount(std::string_view reading) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reading.data());
    const auto length = static_cast<std::int32_t>(reading.size());
    ScriptCount count;
    for (std::int32_t index = 0; index < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, index, length, c);
        if (c < 0) return {0, 0, false};
        if (!u_isalnum(c)) continue;
        ++count.lettersAndDigits;
        if (isHangulSyllable(c) || isWrittenWithoutSpaces(static_cast<char32_t>(c))) ++count.own;
    }
    return count;
}

}  // namespace

bool writtenInOwnScript(std::string_view reading) {
    const auto count = scriptCount(reading);
    return count.valid && count.own > 0 && count.own * 3 >= count.lettersAndDigits;
}

bool holdsOwnScript(std::string_view reading) { return scriptCount(reading).own > 0; }

bool writtenOnlyInOwnScript(std::string_view reading) {
    const auto count = scriptCount(reading);
    return count.valid && count.own > 0 && count.own == count.lettersAndDigits;
}

FirstModelWords::FirstModelWords(EnginePool& pool, const EngineSettings& settings) : pool_(pool), alone_(settings) {
    active_ = settings.traineddata.size() > 1 && readsEastAsianScriptFirst(settings);
    alone_.traineddata.resize(1);
}

FirstModelWords::~FirstModelWords() {
    if (lease_) lease_->engine().Clear();
}

void FirstModelWords::correct(std::vector<LineWord>& words, PIX& page) {
    if (!active_) return;
    // A line mostly of the first model's words is written in its script; on a line of
    // English words, an English word is what the first model misreads.
    const auto later = std::count_if(words.begin(), words.end(), [](const LineWord& word) { return word.byLaterModel; });
    const bool ownScriptLine = 2 * static_cast<std::size_t>(later) <= words.size();
    for (auto& word : words) {
        if (!word.byLaterModel) continue;
        auto reading = readAlone(page, word.box);
        // An English word under a Korean model comes back as syllables now and then ("난16"
        // for "the", "日" for "a" under a Chinese one), less sure than the English model was
        // of it; a doubted Hangul word the English model took reads surer alone ("영역을" 87
        // against "SAS" 62), or at least wholly in syllables among the line's others.
        if (!writtenInOwnScript(reading.text)) continue;
        const bool surer = reading.confidence > word.confidence;
        if (!surer && !(ownScriptLine && writtenOnlyInOwnScript(reading.text))) continue;
        word.text = std::move(reading.text);
        word.characters.clear();
    }
}

FirstModelWords::Reading FirstModelWords::readAlone(PIX& page, const PixelRect& box) {
    if (!lease_) {
        lease_.emplace(pool_.acquire(alone_));
        auto& engine = lease_->engine();
        engine.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        engine.SetVariable("tessedit_do_invert", "0");
        setUpLayoutForScripts(engine, alone_);
    }
    auto& engine = lease_->engine();
    if (imageSet_ != &page) {
        engine.SetImage(&page);
        imageSet_ = &page;
    }
    const int height = box.bottom - box.top;
    const int across = std::max(2, height / kAcrossShare);
    const int upDown = std::max(2, height / kUpDownShare);
    const int width = static_cast<int>(pixGetWidth(&page));
    const int pageHeight = static_cast<int>(pixGetHeight(&page));
    const int left = std::max(0, box.left - across);
    const int top = std::max(0, box.top - upDown);
    const int right = std::min(width, box.right + across);
    const int bottom = std::min(pageHeight, box.bottom + upDown);
    if (right <= left || bottom <= top) return {};
    engine.SetRectangle(left, top, right - left, bottom - top);
    const std::unique_ptr<char, TextDeleter> text(engine.GetUTF8Text());
    return {lineText(text.get()), static_cast<float>(engine.MeanTextConf())};
}

}  // namespace platform::vision
