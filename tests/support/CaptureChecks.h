#pragma once

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::test {

// "x,y,w,h", as the tool records a rectangle.
std::string rectText(const QRect& rect);

// The text of the first "kMDItemScreenCaptureGlobalRect" chunk of a PNG file, as Corvane
// reads it back.
std::optional<std::string> capturedRect(const std::filesystem::path& file);

// The file's picture as QImage decodes it, in RGB32 (null when it is no image).
QImage capturedImage(const std::filesystem::path& file);

// Whether `image` holds exactly the test pattern's pixels of `rect` (root-window pixels);
// names the first pixel that differs.
::testing::AssertionResult showsPattern(const QImage& image, const QRect& rect);

// Whether `folder` is empty: no capture, and no temporary file left behind either.
::testing::AssertionResult holdsNoFile(const std::filesystem::path& folder);

}  // namespace corvane::test
