#pragma once

#include "platform/vision/images/PixPtr.h"

#include <leptonica/allheaders.h>

namespace platform::vision {

// The capture as the finder of dark panels should see it: each glyph at least half as tall
// as the finder's `window` (in pixels of `grey`) painted over in the tone around it, light
// for dark ink, dark for light ink. Wide strokes of large bold letters fill that window on
// their own, and the finder would take their middles for panels of the other tone and turn
// them over, leaving hollow letters; panels are not glyphs and stay as they are. Null when
// the capture holds no glyph that large. `grey` is 8-bit, of either theme.
PixPtr withoutLargeGlyphs(PIX& grey, int window);

// How a shape of ink is told a glyph (or a few run together) from a panel, both of which
// stand apart from what is around them:
// - it does not touch the capture's edge, as the background of a whole theme does;
// - it fills less than `kGlyphInkShare` of its box, where a panel's background leaves only
//   its text uncovered, holds at most `kGlyphHoles` counters plus that many for each height
//   of its width (a panel's holes are the letters of its text), and its outline covers
//   less than `kPanelOutlineShare` of its box (a panel is a rectangle) unless it is thinner
//   than the window;
// - or it is a solid stroke without holes, thinner than the window (as a capital I).
// Bold letters of DejaVu, Liberation and Noto Sans from 48 to 200 px fill 0.47 to 0.76 of
// their boxes (a B the most); a small code panel beside them filled 0.94.
inline constexpr double kGlyphInkShare = 0.85;
inline constexpr int kGlyphHoles = 2;
inline constexpr double kPanelOutlineShare = 0.95;

}  // namespace platform::vision
