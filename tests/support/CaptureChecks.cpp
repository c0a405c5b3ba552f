/*
 * Reads captures back from disk and compares them with what the screen showed. The recorded
 * rectangle is handled as text, both written from a QRect and pulled out of the PNG, while the
 * picture is decoded and compared with the test pattern pixel by pixel. One QRect serves both
 * checks, since the pattern is computed from root-window coordinates.
 */
#include "tests/support/CaptureChecks.h"

#include "platform/images/FindPngTextChunk.h"
#include "platform/images/ScreenCaptureRectText.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPattern.h"

#include <QString>

#include <fstream>
#include <sstream>

namespace corvane::test {

std::string rectText(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

std::optional<std::string> capturedRect(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // The predicate accepts any value, so even a malformed rectangle comes back for the test to
    // compare.
    return platform::images::findPngTextChunk(stream, platform::images::kScreenCaptureRectKeyword,
                                              [](std::string_view) { return true; })
        .text;
}

QImage capturedImage(const std::filesystem::path& file) {
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult showsPattern(const QImage& image, const QRect& rect) {
    // Has to come first, because the loops index the image by the rectangle's size; a file that
    // did not decode fails here as 0x0 against a non-empty rectangle.
    if (image.size() != rect.size()) {
        return ::testing::AssertionFailure() << "the image is " << image.width() << "x" << image.height() << ", not "
                                             << rect.width() << "x" << rect.height();
    }
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            // For a rectangle at 10,20, image pixel 3,0 is compared with pattern pixel 13,20.
            const QRgb expected = patternPixel(rect.x() + x, rect.y() + y);
            const QRgb actual = image.pixel(x, y) | 0xff000000U;
            if (actual != expected) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " (root " << rect.x() + x << "," << rect.y() + y << ") is "
                       << std::hex << actual << ", the pattern has " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult holdsNoFile(const std::filesystem::path& folder) {
    const auto names = namesIn(folder);
    if (names.empty()) return ::testing::AssertionSuccess();
    std::ostringstream listing;
    for (const auto& name : names) listing << " " << name;
    return ::testing::AssertionFailure() << "the folder holds" << listing.str();
}

}  // namespace corvane::test
