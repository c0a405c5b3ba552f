/*
 * Sets the error rate allowed to a reading, looser for small text.
 */
#include "bench/ImageMeasurement.h"

namespace corvane::bench {

double characterErrorRateLimit(const std::optional<int>& pixelSize) {
    return pixelSize && *pixelSize < 13 ? 0.03 : 0.01;
}

}  // namespace corvane::bench
