#pragma once

#include <stop_token>

namespace corvane::pipeline::TextRecognition {

// Starts the cache check every 300 s and after every wake from sleep, once. Main thread.
void startCacheMonitoring();

// Puts entries that went missing from the model cache back from the backup copy. Blocks on
// the file system: call it from a worker, which it sends to the main thread for the state
// it touches. Nothing happens with the warm-up disabled.
void restoreCacheCopyIfNeeded(const std::stop_token& stopToken = {});

// After a reading: saves new cache entries to the copy when it succeeded; when it failed
// right after a restore, deletes the cache and the copy and starts a fresh warm-up, and
// returns true. Blocks like restoreCacheCopyIfNeeded; call it from a worker.
bool updateCacheCopy(bool succeeded, const std::stop_token& stopToken = {});

// The periodic check: re-warms when a cache that had been filled has vanished. Main thread.
void checkRecognitionCache();

}  // namespace corvane::pipeline::TextRecognition
