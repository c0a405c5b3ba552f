#pragma once

#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/EngineSettings.h"
#include "platform/vision/tesseract/detail/LineWords.h"

#include <leptonica/allheaders.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vision {

// Words of a Chinese, Japanese or Korean page that the English model read, read again by
// the page's own model alone. The engine reads each word with its first model and, when
// that reading is not sure of every character, with the next, and keeps the one surer of
// its least sure character: over a word of small Hangul with one syllable the Korean model
// doubts, the English model wins with capitals it is surer of ("SxS" for "글자를", "AHS"
// for "언어를"), and the word after it is tried with English first. The English model has
// no Hangul, Han or kana to read; where the page's model alone reads its own script in the
// word's ink (writtenInOwnScript), wholly in it or surer of it than the English model was
// of its reading, that is what stands there. Where it reads Latin letters and digits, poorly
// ("5600085" for "Settings"), or an English word as a doubtful syllable and digits, the
// English reading stays.
class FirstModelWords {
public:
    // For a reading with `settings`; does nothing unless their first model is a Chinese,
    // Japanese or Korean one followed by another. The engine is leased from `pool` when a
    // word first needs it, and given back with this object.
    FirstModelWords(EnginePool& pool, const EngineSettings& settings);
    // Clears the engine it leased, which goes back to the pool holding nothing of the page.
    ~FirstModelWords();
    FirstModelWords(const FirstModelWords&) = delete;
    FirstModelWords& operator=(const FirstModelWords&) = delete;

    // Whether the words a model other than the first read are looked at again.
    bool active() const { return active_; }

    // Gives each word of `words` read by a later model (LineWord::byLaterModel) the first
    // model's reading of its box on `page` (the image the engine read) where that reading
    // is written in the first model's script, wholly or surer than the word's.
    void correct(std::vector<LineWord>& words, PIX& page);

private:
    struct Reading {
        std::string text;
        float confidence = 0;  // 0 to 100
    };
    Reading readAlone(PIX& page, const PixelRect& box);

    EnginePool& pool_;
    EngineSettings alone_;
    bool active_ = false;
    std::optional<EnginePool::Lease> lease_;
    PIX* imageSet_ = nullptr;
};

// Whether a reading holds characters of a Chinese, Japanese or Korean script (Hangul
// syllables, Han, kana) and they make at least a third of its letters and digits: a Latin
// word the Korean model misreads comes back in digits, Latin letters and now and then a
// lone jamo ("1ㄷ0『4806" for "Corvane"), never mostly in syllables.
bool writtenInOwnScript(std::string_view reading);

// Whether a reading holds any Hangul syllable, Han character or kana.
bool holdsOwnScript(std::string_view reading);

// Whether every letter and digit of a reading is a Hangul syllable, a Han character or a
// kana: what the Korean model reads in an English word always mixes in digits or Latin.
bool writtenOnlyInOwnScript(std::string_view reading);

}  // namespace platform::vision
