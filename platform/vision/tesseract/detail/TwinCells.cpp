#include "platform/vision/tesseract/detail/TwinCells.h"

#include "platform/vision/tesseract/detail/MonospaceGaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace platform::vision {
namespace {

// Below this contrast between a line's paper and its darkest ink there is no text to
// cut into cells.
constexpr int kLeastContrast = 48;

// Cells whose darkest ink lies within this many levels are drawn in about one colour (the
// anti-aliasing of thin strokes leaves some glyphs lighter than others).
constexpr int kSameInk = 64;

// Steps between the middles of glyphs up to this many times the usual one are within words;
constexpr double kWordStep = 1.5;
// of those, in a monospace line, most lie as close as this to the usual one.
constexpr double kStepPixels = 1.0;
constexpr double kStepShare = 0.12;
constexpr double kSteadySteps = 0.75;

// A clear majority: at least this share of a group's cells,
constexpr double kMajorityShare = 2.0 / 3.0;
// and at least this many more cells than all the other readings together.
constexpr std::size_t kMajorityLead = 2;
// Where more surely read cells of the same colour take some of a group's readings, the
// group's reading among the rest needs at least this many cells and this share of them.
constexpr std::size_t kLeastSecondVotes = 2;
constexpr double kLeastSecondShare = 0.25;

// A cell's ink: the bounds of its pixels darker than halfway between paper and ink.
struct InkBounds {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive; none yet while right < left
    int bottom = -1;

    bool empty() const { return right < left; }

    void add(int x, int y) {
        if (empty()) {
            *this = {x, y, x, y};
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};


// The most common level of the region (its paper) and its darkest.
std::pair<int, int> paperAndInkOf(PIX& grey, const PixelRect& box) {
    std::array<int, 256> counts{};
    const l_uint32* data = pixGetData(&grey);
    const l_int32 wordsPerLine = pixGetWpl(&grey);
    int darkest = 255;
    for (int y = box.top; y < box.bottom; ++y) {
        const l_uint32* line = data + y * wordsPerLine;
        for (int x = box.left; x < box.right; ++x) {
            const int value = static_cast<int>(GET_DATA_BYTE(line, x));
            ++counts[static_cast<std::size_t>(value)];
            darkest = std::min(darkest, value);
        }
    }
    const auto paper = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return {paper, darkest};
}

void appendCellNumber(std::string& bytes, int number) {
    const auto value = static_cast<std::uint32_t>(number);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFFU));
}

// The row most cells' ink ends on: the line's baseline, which every glyph standing on it
// shares wherever it stands.
int cellsBaselineOf(const std::map<int, InkBounds>& cells) {
    std::map<int, int> bottoms;
    for (const auto& [column, ink] : cells) ++bottoms[ink.bottom];
    return std::max_element(bottoms.begin(), bottoms.end(),
                            [](const auto& first, const auto& second) { return first.second < second.second; })
        ->first;
}

std::size_t bytesOfCharacter(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

char32_t codePointAt(const std::string& text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[at + index]); };
    if (length == 1) return byte(0);
    char32_t point = byte(0) & (0xFFU >> (length + 1));
    for (std::size_t index = 1; index < length && at + index < text.size(); ++index) {
        point = (point << 6) | (byte(index) & 0x3FU);
    }
    return point;
}

// Hangul, Han, kana and the other wide characters of Chinese, Japanese and Korean text,
// which fill two cells of a terminal.
bool eastAsian(char32_t point) {
    return (point >= 0x1100 && point <= 0x11FF) || (point >= 0x2E80 && point <= 0xA4CF) ||
           (point >= 0xAC00 && point <= 0xD7AF) || (point >= 0xF900 && point <= 0xFAFF) ||
           (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFFEF) || point >= 0x20000;
}

// The characters of a text: where each starts and how many bytes it takes.
struct TextCharacter {
    std::size_t at;
    std::size_t length;
};

// A line's words, each the characters between spaces.
std::vector<std::vector<TextCharacter>> textWordsOf(const std::string& text) {
    std::vector<std::vector<TextCharacter>> words;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(bytesOfCharacter(static_cast<unsigned char>(text[at])), text.size() - at);
        if (text[at] == ' ') {
            inWord = false;
        } else {
            if (!inWord) words.emplace_back();
            words.back().push_back({at, length});
            inWord = true;
        }
        at += length;
    }
    return words;
}

bool holdsEastAsianCharacters(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(bytesOfCharacter(static_cast<unsigned char>(text[at])), text.size() - at);
        if (length > 2 && eastAsian(codePointAt(text, at, length))) return true;
        at += length;
    }
    return false;
}

// Runs of cells standing side by side, as [first, last) indexes into the line's cells.
std::vector<std::pair<std::size_t, std::size_t>> cellRunsOf(const std::vector<InkedCell>& cells) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        if (index == 0 || cells[index].column != cells[index - 1].column + 1) runs.emplace_back(index, index);
        runs.back().second = index + 1;
    }
    return runs;
}

// Gives the cells of `runs` the characters of `words`, in order: a word to a run of cells
// or more (a space the engine missed), or a run to several words (a space it saw in touching
// ink). Nothing where their characters and cells do not come out even, word by word: a
// character the engine added or left out, or a whole word it left out, would give the
// cells after it the characters of others.
void assignCharacters(const std::vector<std::vector<TextCharacter>>& words,
                      const std::vector<std::pair<std::size_t, std::size_t>>& runs, const std::vector<InkedCell>& cells,
                      std::vector<std::size_t>& characters) {
    std::size_t letters = 0;
    for (const auto& word : words) letters += word.size();
    if (letters != cells.size()) return;
    std::vector<std::size_t> assigned;
    std::size_t word = 0, run = 0;
    while (word < words.size() && run < runs.size()) {
        const std::size_t firstWord = word, firstRun = run;
        std::size_t inWords = words[word].size();
        std::size_t inRuns = runs[run].second - runs[run].first;
        while (inWords != inRuns) {
            if (inWords < inRuns) {
                if (++word == words.size() || run != firstRun) return;
                inWords += words[word].size();
            } else {
                if (++run == runs.size() || word != firstWord) return;
                inRuns += runs[run].second - runs[run].first;
            }
        }
        for (std::size_t index = firstWord; index <= word; ++index) {
            for (const auto& character : words[index]) assigned.push_back(character.at);
        }
        ++word;
        ++run;
    }
    characters = std::move(assigned);
}

// Whether a line's glyphs may stand on one grid, told quickly: in a monospace line the
// middles of the glyphs within a word stand one cell apart, whatever their shapes, where
// in a proportional one each letter is as wide as it is drawn. Measuring the grid itself
// takes far longer, and a screen of proportional text holds many lines.
bool mayStandOnAGrid(const std::vector<InkRun>& runs) {
    if (runs.size() < kGridGlyphs) return false;
    std::vector<double> steps;
    for (std::size_t index = 1; index < runs.size(); ++index) {
        steps.push_back((runs[index].left + runs[index].right - runs[index - 1].left - runs[index - 1].right) / 2.0);
    }
    std::sort(steps.begin(), steps.end());
    const double usual = steps[steps.size() / 4];
    if (usual <= 0) return false;
    std::size_t within = 0, near = 0;
    for (const double step : steps) {
        if (step > kWordStep * usual) continue;
        ++near;
        if (std::abs(step - usual) <= std::max(kStepPixels, kStepShare * usual)) ++within;
    }
    return near > 0 && static_cast<double>(within) >= kSteadySteps * static_cast<double>(near);
}

// A character read in a cell, and where it stands in its line's text.
struct PlacedReading {
    std::size_t line;
    std::size_t at;
    std::size_t length;
};

}  // namespace

std::vector<InkedCell> inkedCellsOf(PIX& grey, const PixelRect& box) {
    if (pixGetDepth(&grey) != 8) return {};
    const PixelRect inside{std::max(0, box.left), std::max(0, box.top),
                           std::min(box.right, static_cast<int>(pixGetWidth(&grey))),
                           std::min(box.bottom, static_cast<int>(pixGetHeight(&grey)))};
    if (inside.right <= inside.left || inside.bottom <= inside.top) return {};
    const auto [paper, darkest] = paperAndInkOf(grey, inside);
    if (paper - darkest < kLeastContrast) return {};
    const int threshold = paper - (paper - darkest) / 2;
    const l_uint32* data = pixGetData(&grey);
    const l_int32 wordsPerLine = pixGetWpl(&grey);
    const auto inked = [&](int x, int y) {
        return static_cast<int>(GET_DATA_BYTE(data + y * wordsPerLine, x)) < threshold;
    };
    std::vector<InkRun> runs;
    bool inRun = false;
    for (int x = inside.left; x < inside.right; ++x) {
        bool column = false;
        for (int y = inside.top; y < inside.bottom && !column; ++y) column = inked(x, y);
        if (column && !inRun) runs.push_back({x, x});
        if (column) runs.back().right = x;
        inRun = column;
    }
    if (!mayStandOnAGrid(runs)) return {};
    const auto grid = characterGridOf(runs, inside.bottom - inside.top);
    if (!grid) return {};
    std::map<int, InkBounds> bounds;
    const auto cellAt = [&](double x) { return static_cast<int>(std::floor((x - grid->origin) / grid->pitch)); };
    for (const auto& run : runs) {
        // A glyph stands in the middle of its cell, whatever the grid's origin is measured
        // as on this line; glyphs run together are parted at the cells' edges.
        const bool oneGlyph = run.right - run.left + 1 <= grid->pitch;
        for (int x = run.left; x <= run.right; ++x) {
            const int column = oneGlyph ? cellAt((run.left + run.right) / 2.0) : cellAt(x);
            for (int y = inside.top; y < inside.bottom; ++y) {
                if (inked(x, y)) bounds[column].add(x, y);
            }
        }
    }
    if (bounds.empty()) return {};
    const int baseline = cellsBaselineOf(bounds);
    std::vector<InkedCell> cells;
    for (const auto& [column, ink] : bounds) {
        std::string pixels;
        int darkestInCell = 255;
        for (int y = ink.top; y <= ink.bottom; ++y) {
            for (int x = ink.left; x <= ink.right; ++x) {
                const auto value = static_cast<int>(GET_DATA_BYTE(data + y * wordsPerLine, x));
                darkestInCell = std::min(darkestInCell, value);
                pixels.push_back(static_cast<char>(value));
            }
        }
        appendCellNumber(pixels, ink.right - ink.left + 1);
        appendCellNumber(pixels, ink.top - baseline);
        appendCellNumber(pixels, ink.bottom - baseline);
        cells.push_back({column, std::move(pixels), darkestInCell});
    }
    return cells;
}

std::vector<std::size_t> charactersOfCells(const std::string& text, const std::vector<InkedCell>& cells) {
    std::vector<std::size_t> characters(cells.size(), std::string::npos);
    const auto words = textWordsOf(text);
    const auto runs = cellRunsOf(cells);
    if (words.empty() || runs.empty()) return characters;
    assignCharacters(words, runs, cells, characters);
    return characters;
}

bool agreeWithTwins(std::vector<CellReading>& readings) {
    struct Votes {
        int ink = 0;
        std::map<std::string, std::size_t> counts;
        std::size_t all = 0;
        std::string most;
        std::size_t mostCount = 0;
    };
    std::map<std::size_t, Votes> groups;
    for (const auto& reading : readings) {
        auto& votes = groups[reading.group];
        votes.ink = reading.ink;
        ++votes.all;
        if (const auto count = ++votes.counts[reading.character]; count > votes.mostCount) {
            votes.most = reading.character;
            votes.mostCount = count;
        }
    }
    const auto share = [](const Votes& votes, std::size_t count) {
        return static_cast<double>(count) / static_cast<double>(votes.all);
    };
    // The groups that most of their cells read as one character.
    std::map<std::string, std::vector<std::size_t>> claims;
    for (const auto& [group, votes] : groups) {
        if (share(votes, votes.mostCount) >= kMajorityShare) claims[votes.most].push_back(group);
    }
    // The other groups drawn in about the same colour that most of their cells read as
    // `character`.
    const auto rivals = [&](std::size_t group, const Votes& votes, const std::string& character) {
        std::vector<std::size_t> found;
        if (const auto claimed = claims.find(character); claimed != claims.end()) {
            for (const std::size_t other : claimed->second) {
                if (other != group && std::abs(groups.at(other).ink - votes.ink) <= kSameInk) found.push_back(other);
            }
        }
        return found;
    };
    const auto claimedBest = [&](std::size_t group, const Votes& votes, const std::string& character) {
        const double own = share(votes, votes.counts.count(character) != 0 ? votes.counts.at(character) : 0);
        const auto others = rivals(group, votes, character);
        return std::all_of(others.begin(), others.end(), [&](std::size_t other) {
            const auto& rival = groups.at(other);
            return own > share(rival, rival.counts.at(character));
        });
    };
    std::map<std::size_t, std::string> agreed;
    for (const auto& [group, votes] : groups) {
        if (votes.counts.size() < 2) continue;
        // Cells drawn alike in one colour show one character, and other pixels in that
        // colour show some characters more surely ("6" read for a "G" by most of the "G"
        // cells, with all the "6" cells read "6"): those readings are left out, and what
        // most of the rest of these cells read is taken, where enough of them read it.
        std::map<std::string, std::size_t> remaining;
        for (const auto& [character, count] : votes.counts) {
            if (claimedBest(group, votes, character)) remaining.emplace(character, count);
        }
        if (remaining.empty()) continue;
        const auto best = std::max_element(remaining.begin(), remaining.end(),
                                           [](const auto& first, const auto& second) { return first.second < second.second; });
        std::size_t rest = 0;
        for (const auto& [character, count] : remaining) rest += count;
        rest -= best->second;
        const bool clear = remaining.size() == votes.counts.size()
                               ? share(votes, best->second) >= kMajorityShare
                               : best->second >= kLeastSecondVotes && share(votes, best->second) >= kLeastSecondShare;
        if (clear && best->second >= rest + kMajorityLead) agreed.emplace(group, best->first);
    }
    bool changed = false;
    for (auto& reading : readings) {
        const auto found = agreed.find(reading.group);
        if (found == agreed.end() || reading.character == found->second) continue;
        reading.character = found->second;
        changed = true;
    }
    return changed;
}

void agreeWithTwinCells(std::vector<RecognizedTextObservation>& lines, PIX& capture, const PreparedGeometry& geometry) {
    std::unordered_map<std::string, std::size_t> groups;
    std::vector<CellReading> readings;
    std::vector<PlacedReading> places;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (lines[line].candidates.empty()) continue;
        const std::string& text = lines[line].candidates.front().string;
        if (text.empty() || holdsEastAsianCharacters(text)) continue;
        PixelRect box = pixelRegion(lines[line].boundingBox, geometry.imageWidth, geometry.imageHeight);
        if (box.right <= box.left) continue;
        // A pixel around the line's box, which came back from the enlarged page rounded.
        box = {box.left - geometry.cropLeft - 1, box.top - geometry.cropTop - 1, box.right - geometry.cropLeft + 1,
               box.bottom - geometry.cropTop + 1};
        const auto cells = inkedCellsOf(capture, box);
        if (cells.empty()) continue;
        const auto characters = charactersOfCells(text, cells);
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            const std::size_t at = characters[cell];
            if (at == std::string::npos) continue;
            const std::size_t length = std::min(bytesOfCharacter(static_cast<unsigned char>(text[at])), text.size() - at);
            const auto group = groups.try_emplace(cells[cell].pixels, groups.size()).first->second;
            readings.push_back({group, cells[cell].ink, text.substr(at, length)});
            places.push_back({line, at, length});
        }
    }
    if (!agreeWithTwins(readings)) return;
    // Replaced from the end of each line, so that the places before stay where they were.
    std::vector<std::size_t> order(places.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::sort(order.begin(), order.end(), [&](std::size_t first, std::size_t second) {
        return std::pair{places[first].line, places[first].at} > std::pair{places[second].line, places[second].at};
    });
    for (const std::size_t index : order) {
        const auto& place = places[index];
        std::string& text = lines[place.line].candidates.front().string;
        if (text.compare(place.at, place.length, readings[index].character) != 0) {
            text.replace(place.at, place.length, readings[index].character);
        }
    }
}

}  // namespace platform::vision
