#include "platform/vision/tesseract/detail/LineWords.h"

#include "platform/vision/HanKanaCharacters.h"
#include "platform/vision/tesseract/detail/DashShape.h"
#include "platform/vision/tesseract/detail/InkRegion.h"
#include "platform/vision/tesseract/detail/ListBullet.h"
#include "platform/vision/tesseract/detail/MedianOf.h"
#include "platform/vision/tesseract/detail/QuoteShape.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace platform::vision {
namespace {

// Letters with ascenders and descenders reach about 1.3 times the height of the small
// letters of their line; a frame enlarged with the text mostly stands twice as tall as
// the words beside it (the engine may cut off part of it, which the corner then tells).
constexpr double kFrameHeightRatio = 1.6;

int heightOf(const LineWord& word) { return word.box.bottom - word.box.top; }

bool onlyBars(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char letter) { return letter == '|'; });
}

const std::string kLeftDoubleQuote = "\u201C";
const std::string kRightDoubleQuote = "\u201D";
const std::string kLeftSingleQuote = "\u2018";

std::size_t characterLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// One character. Which one the model chose says little: a disc drawn by a browser or a
// text widget beside a list item comes back as "e", "o" or "*" depending on its size.
bool singleCharacter(const std::string& text) {
    return !text.empty() && text.size() == characterLength(static_cast<unsigned char>(text.front()));
}

// The median height of the words that are not bars; 0 when there are none.
int medianTextHeight(const std::vector<LineWord>& words) {
    std::vector<int> heights;
    for (const auto& word : words) {
        if (!onlyBars(word.text)) heights.push_back(heightOf(word));
    }
    return medianOf(std::move(heights));
}

// A bar that turns a corner: the ink it stands on runs on sideways, at least as far as
// the text is tall, the way a frame's edge meets its top or bottom. A typed "|" is a
// lone stroke.
bool turnsACorner(const LineWord& bar, PIX& grey, int textHeight) {
    const PixelRect around{bar.box.left - textHeight, bar.box.top - textHeight, bar.box.right + textHeight,
                           bar.box.bottom + textHeight};
    const PixelRect inside{std::max(0, around.left), std::max(0, around.top), around.right, around.bottom};
    const PixPtr ink = inkOfRegion(grey, inside);
    if (!ink) return false;
    BOXA* pieces = pixConnCompBB(ink.get(), 8);
    if (pieces == nullptr) return false;
    const int middleX = (bar.box.left + bar.box.right) / 2 - inside.left;
    const int middleY = (bar.box.top + bar.box.bottom) / 2 - inside.top;
    bool corner = false;
    for (l_int32 index = 0; index < boxaGetCount(pieces) && !corner; ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(pieces, index, &x, &y, &width, &height);
        const bool holdsBar = middleX >= x && middleX < x + width && middleY >= y && middleY < y + height;
        corner = holdsBar && width >= textHeight;
    }
    boxaDestroy(&pieces);
    return corner;
}

bool frameEdge(const LineWord& word, PIX& grey, int textHeight) {
    if (!onlyBars(word.text)) return false;
    return heightOf(word) >= kFrameHeightRatio * textHeight || turnsACorner(word, grey, textHeight);
}

bool dropFrames(std::vector<LineWord>& words, PIX& grey) {
    const int textHeight = medianTextHeight(words);
    if (textHeight == 0) return false;
    return std::erase_if(words, [&](const LineWord& word) { return frameEdge(word, grey, textHeight); }) > 0;
}

bool markBullet(std::vector<LineWord>& words, PIX& grey, int baseline) {
    if (words.size() < 2 || !singleCharacter(words.front().text) || words.front().text == kBulletText) return false;
    if (!looksLikeBullet(grey, words.front().box, baseline)) return false;
    words.front().text = kBulletText;
    return true;
}

// Whether a word's box spans the height of a capital and no more: letters and digits with
// a capital, a digit or a tall letter among them and nothing reaching below the baseline.
bool capitalHigh(const std::string& text) {
    const auto between = [](char letter, char first, char last) { return letter >= first && letter <= last; };
    const auto tall = [&](char letter) {
        return between(letter, 'A', 'Z') || between(letter, '0', '9') ||
               std::string_view("bdfhklt").find(letter) != std::string_view::npos;
    };
    const auto letterOrDigit = [&](char letter) { return tall(letter) || between(letter, 'a', 'z'); };
    return !text.empty() && std::all_of(text.begin(), text.end(), letterOrDigit) &&
           std::any_of(text.begin(), text.end(), tall) && text.find_first_of("gjpqyQ") == std::string::npos;
}

// The median height of the line's words that stand as high as its capitals; 0 when none do.
int capitalHeightOf(const std::vector<LineWord>& words) {
    std::vector<int> heights;
    for (const auto& word : words) {
        if (capitalHigh(word.text)) heights.push_back(heightOf(word));
    }
    return medianOf(std::move(heights));
}

// The Han character for "one" and the katakana mark that lengthens a vowel are one level
// stroke each: a Chinese or Japanese model reads an English dash as one of them.
bool drawnAsOneLevelStroke(const std::string& text) { return text == "\u4E00" || text == "\u30FC"; }

// Whether a word holds a Latin letter or a digit and nothing of the scripts Chinese and
// Japanese are written in.
bool latinWord(const std::string& text) {
    const bool letterOrDigit = std::any_of(text.begin(), text.end(), [](char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
    });
    if (!letterOrDigit) return false;
    for (std::size_t at = 0; at < text.size(); at += characterLength(static_cast<unsigned char>(text[at]))) {
        if (startsWrittenWithoutSpaces(std::string_view(text).substr(at))) return false;
    }
    return true;
}

// A hyphen standing alone between two words that is drawn as wide as an en or an em dash.
// One at the head of a line is a list's dash, typed as a hyphen. A lone level stroke read
// as Han or kana between two English words is a dash of the width its ink has.
bool widenDashes(std::vector<LineWord>& words, PIX& grey) {
    if (words.size() < 3) return false;
    const int capitalHeight = capitalHeightOf(words);
    if (capitalHeight == 0) return false;
    bool changed = false;
    for (std::size_t index = 1; index + 1 < words.size(); ++index) {
        auto& word = words[index];
        const bool hyphen = word.text == "-" && word.spaceBefore && words[index + 1].spaceBefore;
        const bool stroke = drawnAsOneLevelStroke(word.text) && latinWord(words[index - 1].text) &&
                            latinWord(words[index + 1].text);
        if (!hyphen && !stroke) continue;
        if (const char* dash = dashDrawnAt(grey, word.box, capitalHeight)) {
            word.text = dash;
            changed = true;
        } else if (stroke) {
            word.text = "-";
            changed = true;
        }
    }
    return changed;
}

// The word's characters, one string each.
std::vector<std::string> charactersOf(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(static_cast<unsigned char>(text[at]));
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// A straight double quote the model read as curly: its strokes, in its box or beside it.
bool straightDoubleQuote(PIX& grey, const PixelRect& box, int baseline) {
    return looksLikeStraightQuote(grey, box) || looksLikeStraightDoubleQuoteNear(grey, box, baseline);
}

bool straightenQuotes(LineWord& word, PIX& grey, int baseline) {
    auto characters = charactersOf(word.text);
    // The boxes belong to the characters only when there is one for each.
    if (characters.size() != word.characters.size()) return false;
    bool changed = false;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        auto& character = characters[index];
        if ((character == kLeftDoubleQuote || character == kRightDoubleQuote) &&
            straightDoubleQuote(grey, word.characters[index], baseline)) {
            character = "\"";
            changed = true;
        } else if (character == kLeftSingleQuote && looksLikeStraightQuote(grey, word.characters[index], 1)) {
            character = "'";
            changed = true;
        }
    }
    if (!changed) return false;
    word.text.clear();
    for (const auto& character : characters) word.text += character;
    return true;
}

bool straightenQuotes(std::vector<LineWord>& words, PIX& grey, int baseline) {
    bool changed = false;
    for (auto& word : words) {
        if (!word.characters.empty() && straightenQuotes(word, grey, baseline)) changed = true;
    }
    return changed;
}

bool holdsLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char letter) { return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'); });
}

// The English models read a capital I standing alone as a word ("then I removed") as a
// bar now and then. A bar reaches below the baseline, and in most faces above the
// capitals; an I stands on the baseline as high as the capitals beside it.
bool barsStandingAsI(std::vector<LineWord>& words, PIX& grey, int baseline) {
    const int capitalHeight = capitalHeightOf(words);
    if (capitalHeight == 0) return false;
    const int slack = std::max(1, capitalHeight / 10);
    bool changed = false;
    for (std::size_t index = 0; index < words.size(); ++index) {
        auto& word = words[index];
        if (word.text != "|") continue;
        const bool amongWords = (index > 0 && holdsLetter(words[index - 1].text)) ||
                                (index + 1 < words.size() && holdsLetter(words[index + 1].text));
        if (!amongWords) continue;
        // The engine's box may reach past the mark's ink, or hold nothing but ink; with the
        // paper beside it, the largest piece of ink is the mark.
        const int beside = std::max(2, capitalHeight / 8);
        const auto pieces = inkPieces(grey, {word.box.left - beside, word.box.top, word.box.right + beside, word.box.bottom});
        if (pieces.empty()) continue;
        const auto& mark = pieces.front();
        const int height = mark.bottom - mark.top;
        // Measured against the line's capitals and tall letters, whose ascenders may stand
        // a little higher than an I.
        if (std::abs(mark.bottom - baseline) > slack || height > capitalHeight + slack || 4 * height < 3 * capitalHeight) {
            continue;
        }
        word.text = "I";
        changed = true;
    }
    return changed;
}

}  // namespace

bool needsCharacterBoxes(const std::string& text) {
    return text.find(kLeftDoubleQuote) != std::string::npos || text.find(kRightDoubleQuote) != std::string::npos ||
           text.find(kLeftSingleQuote) != std::string::npos;
}

bool correctFromInk(std::vector<LineWord>& words, PIX& grey, int baseline) {
    const bool framesDropped = dropFrames(words, grey);
    const bool bulletMarked = markBullet(words, grey, baseline);
    const bool quotesStraightened = straightenQuotes(words, grey, baseline);
    const bool dashesWidened = widenDashes(words, grey);
    const bool barsRead = barsStandingAsI(words, grey, baseline);
    return framesDropped || bulletMarked || quotesStraightened || dashesWidened || barsRead;
}

std::string joinedWords(const std::vector<LineWord>& words) {
    std::string text;
    for (const auto& word : words) {
        if (!text.empty() && word.spaceBefore) text += ' ';
        text += word.text;
    }
    return text;
}

}  // namespace platform::vision
