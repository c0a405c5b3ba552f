#pragma once

#include "platform/vision/NormalizedRect.h"

// Zero heights make NaN and infinite ratios that the separator rules read on purpose.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "The text layout needs NaN and infinity: build it without -ffast-math or -ffinite-math-only."
#endif

namespace corvane::pipeline {

// Rectangle measurements the way the layout reads them: a rectangle with a negative width
// or height is measured as its standardized form, and the midpoint is taken without
// adding the two edges (no overflow for huge values). Nothing here hides NaN or infinity:
// they flow through the arithmetic and make the comparisons that read them false.
using Rect = platform::vision::NormalizedRect;

inline double minX(const Rect& r) { return r.width < 0 ? r.x + r.width : r.x; }
inline double maxX(const Rect& r) { return r.width < 0 ? r.x : r.x + r.width; }
inline double minY(const Rect& r) { return r.height < 0 ? r.y + r.height : r.y; }
inline double maxY(const Rect& r) { return r.height < 0 ? r.y : r.y + r.height; }
inline double width(const Rect& r) { return r.width < 0 ? -r.width : r.width; }
inline double height(const Rect& r) { return r.height < 0 ? -r.height : r.height; }
inline double midY(const Rect& r) { return minY(r) + height(r) / 2; }

// Whether every point of `inner` lies in `outer`, edges included.
inline bool contains(const Rect& outer, const Rect& inner) {
    return minX(outer) <= minX(inner) && maxX(inner) <= maxX(outer) && minY(outer) <= minY(inner) &&
           maxY(inner) <= maxY(outer);
}

// The lesser and greater of a running extreme and a candidate. A NaN candidate never
// replaces the running value (a NaN running value stays, though).
inline double lesser(double current, double candidate) { return candidate < current ? candidate : current; }
inline double greater(double current, double candidate) { return candidate >= current ? candidate : current; }

}  // namespace corvane::pipeline
