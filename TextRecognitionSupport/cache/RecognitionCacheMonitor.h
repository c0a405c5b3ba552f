#pragma once

#include <optional>

namespace corvane {

// Decides when the recognizer needs a fresh warm-up because its model cache vanished, and
// whether a failed reading came right after entries were put back from the backup copy.
// A plain value: it holds no timers and does no file work of its own (but for
// currentCacheState). Its owner keeps it on one thread at a time.
struct RecognitionCacheMonitor {
    enum class CacheState {
        filled,   // the cache's build folder holds at least one entry
        missing,  // it holds no entries, or does not exist
        unknown,  // no copy value could be built, or the folder could not be listed
    };

    // The least time, in seconds of system uptime, between two re-warms.
    static constexpr double rewarmInterval = 3600.0;

    bool wasFilled = false;    // seen filled since the last re-warm was started
    bool isDisabled = false;   // found missing right after a completed warm-up: never re-warm
    std::optional<double> lastRewarmAt;  // uptime of the last re-warm decision
    bool isRestoreUnread = false;        // entries were put back and no reading finished since

    // The state of the current cache's build folder. Never throws.
    static CacheState currentCacheState();

    // After a completed warm-up reading: filled sets wasFilled, missing sets isDisabled.
    void observe(CacheState state);

    // True when a re-warm is due now (`now` in seconds of system uptime): not disabled,
    // the cache is missing after it was seen filled, and no re-warm in the last
    // rewarmInterval. A true answer records `now` and clears wasFilled.
    bool shouldRewarm(CacheState state, double now);

    void markRestoreUnread();

    // True when a restore was unread and this reading failed; always clears the flag.
    bool takeRestoreUnread(bool readingSucceeded);

    bool operator==(const RecognitionCacheMonitor&) const = default;
};

}  // namespace corvane
