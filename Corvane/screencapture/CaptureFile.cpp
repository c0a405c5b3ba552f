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

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("the picture could not be encoded as PNG");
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
    platform::writeFileAtomically(file, tagged, kOwnerOnly);
    platform::traceStage("screencapture.written");
}

}  // namespace corvane::screencapture
