#pragma once

namespace corvane::pipeline::TextRecognition {

// Tells the user that the recognition cache could not be cleared and how to clear it by
// hand; "Show Cache in Finder" opens the cache folder in the file manager, or says that it
// could not. Returns when the alerts have been answered. Main thread.
void presentCacheClearFailure();

}  // namespace corvane::pipeline::TextRecognition
