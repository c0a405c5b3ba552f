#pragma once

namespace corvane::screencapture {

// The exit statuses callers tell apart: Corvane treats every non-zero one as "no capture".
enum ExitStatus : int {
    kCaptured = 0,
    // Cancelled by the user, or failed; no file was written.
    kNotCaptured = 1,
    kUsageError = 2,
};

}  // namespace corvane::screencapture
