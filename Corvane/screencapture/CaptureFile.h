#pragma once

#include <QImage>
#include <QRect>

#include <filesystem>

namespace corvane::screencapture {

// Writes `image` to `file` as an RGB PNG whose first text chunk, "kMDItemScreenCaptureGlobalRect",
// holds `rect` ("x,y,w,h", root-window pixels). The file appears whole or not at all: it
// is written under a hidden name beside `file` and renamed into place, readable by its
// owner alone (a screenshot may show anything). It is packed for speed (encodeFastPng) and
// left to the system's cache, not flushed: it is read at once. Throws what failed: an
// encoding failure as std::runtime_error or std::invalid_argument, a file-system one as
// platform::Error.
void writeCaptureFile(const std::filesystem::path& file, const QImage& image, const QRect& rect);

}  // namespace corvane::screencapture
