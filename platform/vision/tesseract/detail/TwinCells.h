#pragma once

#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <leptonica/allheaders.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform::vision {

// A cell of a monospace line that holds ink: `column` is its place on the line's grid, and
// `pixels` says what is drawn in it (its ink, cut out tightly, with where that stands
// against the line's baseline), equal for two cells exactly when they show the same pixels.
struct InkedCell {
    int column;
    std::string pixels;
    // Its darkest ink (0 to 255): glyphs drawn in one colour come close.
    int ink = 0;
};

// The inked cells of the line inside `box` of `grey` (8-bit, dark ink on a light
// background), from left to right; empty unless the line's glyphs all stand on one grid of
// equal cells (characterGridOf), as a terminal draws them.
std::vector<InkedCell> inkedCellsOf(PIX& grey, const PixelRect& box);

// Where each character of `text` (UTF-8, words between spaces) is drawn among `cells`:
// for each inked cell, the byte offset of its character in `text`, or npos for all where
// characters and cells cannot be matched one to one. Cells side by side make runs, parted
// by empty cells; a word is matched with a run or more (a space the engine missed), or a
// run with several words (a space it saw in touching ink), only where the line holds as
// many characters as inked cells and they come out even word by word (a ligature, a wide
// or combining character, or a character the engine left out, added or split in two
// breaks the match).
std::vector<std::size_t> charactersOfCells(const std::string& text, const std::vector<InkedCell>& cells);

// One character read in a cell: the cell's group of twins (cells showing the same pixels),
// and what the engine read there.
struct CellReading {
    std::size_t group;
    int ink;
    std::string character;
};

// Gives every cell the reading a clear majority of its twins got (at least two thirds of
// them, and at least two more than all the other readings together). One character has
// one drawing in one colour: a reading that another group of about the same ink gets more
// surely from a clear majority is left out of a group's votes, and the group is read as
// most of the rest of its cells were, where a quarter of its cells at least read that and
// at least two more than read anything else left.
// Returns whether any reading changed.
bool agreeWithTwins(std::vector<CellReading>& readings);

// Mends the characters of the monospace lines of a capture from their twins: in a terminal
// every character is drawn in a cell of one grid, the same character in the same colours
// with the same pixels wherever it stands, so a cell the engine read differently from most
// cells showing the same pixels ("@" for one "0" among many, "6" for a "G") is read as
// they were. `capture` is the capture as it came (grey, light background, not scaled) and
// `geometry` how the engine's page was made from it; lines whose glyphs stand on no one
// grid, and lines holding Chinese, Japanese or Korean characters, are left as read. The
// number of characters of a line never changes.
void agreeWithTwinCells(std::vector<RecognizedTextObservation>& lines, PIX& capture, const PreparedGeometry& geometry);

}  // namespace platform::vision
