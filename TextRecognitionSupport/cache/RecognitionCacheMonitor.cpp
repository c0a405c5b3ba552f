/*
 * Tracks through a few flags whether a vanished model cache calls for a new warm-up, and whether a
 * failed reading followed a restore.
 */
#include "TextRecognitionSupport/cache/RecognitionCacheMonitor.h"

#include "TextRecognitionSupport/cache/RecognitionCacheCopy.h"

#include <utility>

namespace corvane {

RecognitionCacheMonitor::CacheState RecognitionCacheMonitor::currentCacheState() {
    const auto copy = RecognitionCacheCopy::current();
    return copy ? copy->cacheState() : CacheState::unknown;
}

void RecognitionCacheMonitor::observe(CacheState state) {
    if (state == CacheState::filled) wasFilled = true;
    if (state == CacheState::missing) isDisabled = true;
}

bool RecognitionCacheMonitor::shouldRewarm(CacheState state, double now) {
    if (isDisabled) return false;
    if (state == CacheState::filled) {
        wasFilled = true;
        return false;
    }
    if (state == CacheState::unknown || !wasFilled) return false;
    // Written as "not yet due" so that a difference that is not a number counts as due.
    if (lastRewarmAt && rewarmInterval > now - *lastRewarmAt) return false;
    // With a last re-warm at 1000, a cache missing at 4599 is refused and one at 4600 passes. The
    // cache must then be seen filled again before another.
    lastRewarmAt = now;
    wasFilled = false;
    return true;
}

void RecognitionCacheMonitor::markRestoreUnread() { isRestoreUnread = true; }

bool RecognitionCacheMonitor::takeRestoreUnread(bool readingSucceeded) {
    // The exchange stands first so that the flag is cleared even when the reading succeeded.
    return std::exchange(isRestoreUnread, false) && !readingSucceeded;
}

}  // namespace corvane
