#pragma once

#include "platform/vision/tesseract/detail/LineWords.h"

#include <leptonica/allheaders.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace platform::vision {

// A run of columns of a line that hold ink, from `left` to `right` (both inked).
struct InkRun {
    int left;
    int right;
};

// The cells of a line drawn in a monospace font: cell k spans from origin + k * pitch to
// origin + (k + 1) * pitch.
struct CharacterGrid {
    double pitch;
    double origin;
};

// The grid a line's glyphs stand on, when they all stand on one: every glyph of a
// monospace font sits in the middle of a cell of the same width, whatever its shape, so
// the middles of the runs of ink fall on the middles of the cells. `lineHeight` bounds the
// widths tried (a cell is about half as wide as the line is tall). None for a line of too
// few glyphs to tell, or whose glyphs stand off any one grid: proportional text, a word
// space narrower than a cell (Korean), two fonts.
std::optional<CharacterGrid> characterGridOf(const std::vector<InkRun>& runs, int lineHeight);

// Whether a whole cell of `grid`, but for the anti-aliased fringe of its neighbours' ink,
// lies between the ink that ends at `inkBefore` and the ink that starts at `inkAfter`.
bool holdsEmptyCell(const CharacterGrid& grid, int inkBefore, int inkAfter);

// Takes out, in place, the spaces the engine saw between two words of a monospace line
// where the ink leaves no cell empty between them; returns whether it took any. A space in
// such a font is a cell of its own, while narrow punctuation ("(", "[", ";", ":") has wide
// side bearings that the engine may take for one, as in "print (fonts [0]) ;". `grey` is
// the page the engine read (8-bit, dark ink on a light background) and `baseline` the
// line's baseline on it (0 when unknown). A line whose glyphs stand on no one grid is left
// as the engine read it: in a proportional font or in Korean a space is narrower than a
// letter, and no gap alone tells it from the side bearings of punctuation.
bool dropSpacesWithoutEmptyCell(std::vector<LineWord>& words, PIX& grey, int baseline);

// Glyphs a line needs to show its grid,
inline constexpr std::size_t kGridGlyphs = 8;
// how closely their middles agree on one grid (1 when all fall on its middles; the
// glyphs of Korean syllables, about a cell wide, agree to about 0.8 across word spaces
// that are not cells),
inline constexpr double kGridAgreement = 0.88;
// the share of them whose middles are at most kGridTolerance cells off a cell's middle,
inline constexpr double kGridShare = 0.9;
inline constexpr double kGridTolerance = 0.2;
// and the fringe of a glyph's ink that may reach into the next cell.
inline constexpr double kCellFringe = 0.15;

}  // namespace platform::vision
