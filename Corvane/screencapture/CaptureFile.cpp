#include "Corvane/screencapture/CaptureFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StageTrace.h"
#include "platform/images/InsertPngTextChunk.h"
#include "platform/images/ScreenCaptureRectText.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>
#include <string_view>

namespace corvane::screencapture {
namespace {

constexpr mode_t kOwnerOnly = 0600;

// Qt makes a PNG quality q the zlib level (100 - q) * 9 / 91: 89 is level 1, zlib's fastest.
// The file is read once, at once, by a program on the same machine, and the user waits for
// both ends: on a whole screen of text level 1 packs in half the time of Qt's default and
// unpacks in a quarter, with a file no larger; storing the pixels unpacked (level 0) packs
// no faster and makes a file ten times the size, slower to read.
constexpr int kFastestCompression = 89;

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", kFastestCompression)) throw std::runtime_error("the picture could not be encoded as PNG");
    return bytes;
}

}  // namespace

void writeCaptureFile(const std::filesystem::path& file, const QImage& image, const QRect& rect) {
    const QByteArray png = encodePng(image);
    const std::string text =
        platform::images::formatScreenCaptureRect({rect.x(), rect.y(), rect.width(), rect.height()});
    const std::string tagged =
        platform::images::insertPngTextChunk(std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                                             platform::images::kScreenCaptureRectKeyword, text);
    platform::traceStage("screencapture.encoded");
    // A capture killed half-way leaves its hidden temporary behind, as large as a screenshot.
    platform::removeStaleTemporaries(file);
    // Not flushed to the disk: Corvane reads the file the moment it is in place, and
    // after a crash of the machine a lost capture is no loss.
    platform::writeFileAtomically(file, tagged, kOwnerOnly, platform::FileDurability::cached);
    platform::traceStage("screencapture.written");
}

}  // namespace corvane::screencapture
