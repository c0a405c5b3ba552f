/*
 * Converts a speaking pace to a rate, dividing its distance from normal by the span on that side.
 */
#include "platform/desktop/SpeechRate.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

double textToSpeechRate(double wordsPerMinute) {
    // std::clamp would let NaN through.
    if (std::isnan(wordsPerMinute)) return 0.0;
    const double offset = wordsPerMinute - kSpeechNormalWordsPerMinute;
    // 125 gives -45 / 90 = -0.5; 280 gives 110 / 220 = 0.5.
    const double span = offset < 0 ? kSpeechNormalWordsPerMinute - kSpeechSlowestWordsPerMinute
                                   : kSpeechFastestWordsPerMinute - kSpeechNormalWordsPerMinute;
    return std::clamp(offset / span, -1.0, 1.0);
}

}  // namespace platform::desktop
