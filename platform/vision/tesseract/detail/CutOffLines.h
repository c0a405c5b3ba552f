#pragma once

#include <leptonica/allheaders.h>

#include <cstddef>

namespace platform::vision {

// Paints over, in the `background` level, a line of text that the capture's top or bottom
// edge cuts through, so the engine does not read its pieces of glyphs as invented words.
// Such a line is a run of rows holding ink (darker than half way from `background` to
// `darkest`) that starts on the edge and stands well short of the page's other lines; on
// the top edge its glyphs there must also be pieces (a whole line without descenders whose
// capitals touch the top edge stands as short). A page of one line and a bar of solid
// colour are left alone; frames, panel edges and the edge of the desktop where a drag went
// past a window make no rows. Returns whether any line was painted over. `grey` is 8-bit,
// dark text on a light background.
bool paintOverCutOffLines(PIX& grey, int background, int darkest);

// How tall, at most, a run of ink on the edge is, against the middle height of the
// page's other lines, for it to be a line cut short.
inline constexpr double kCutOffLineHeightShare = 0.8;

// How the glyphs on the top edge are told cut: the tallest of them stands short of the
// height `kTallGlyphRank` of the way up the heights of the glyphs wholly inside by more than
// `kCutOffShortfall` of it (and at least a pixel), or half of them are small letters, at
// most `kSmallGlyphShare` of that height. A capital T cut by two pixels of twenty has lost
// its bar and reads "I".
inline constexpr double kTallGlyphRank = 0.9;
inline constexpr double kCutOffShortfall = 0.1;
inline constexpr double kSmallGlyphShare = 0.8;

// A glyph this many times as tall as the tall glyphs is two run together, one of the cut
// line and one of the next: it tells nothing of the cut.
inline constexpr double kMergedGlyphHeight = 1.5;

// The gap, in pixels, closed between strokes stacked in one glyph: a Han character's bars
// stand two to four pixels apart at screen sizes.
inline constexpr int kStackedStrokeGap = 4;

// Glyphs of whole lines needed to tell how tall they stand; with fewer, the runs of rows
// alone decide.
inline constexpr std::size_t kWholeLineGlyphs = 8;

}  // namespace platform::vision
