#pragma once

#include <filesystem>
#include <stop_token>
#include <string>

namespace corvane::helpers {

// The rectangle recorded in a screenshot file ("x,y,w,h", see
// platform::images::screenCaptureRectText), or "0,0,100,100" when it cannot be read. The
// tool may still be finishing the file, so a file without the rectangle chunk is read again
// after 5, 10, 20, 40 and 80 ms and then every 100 ms, at most 15 times (1155 ms in all);
// the waits run on the executors' clock. The first chunk whose value is a rectangle counts;
// a file whose rectangle chunks are all malformed gives the fallback without waiting, and so
// does a file that cannot be opened.
//
// Throws platform::CancellationError when `stopToken` is stopped during a wait or before one
// begins; a rectangle found without waiting is returned whatever the token says.
std::string readScreenCaptureRect(const std::filesystem::path& file, const std::stop_token& stopToken = {});

}  // namespace corvane::helpers
