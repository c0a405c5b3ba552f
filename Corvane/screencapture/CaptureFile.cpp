#include "Corvane/screencapture/CaptureFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StageTrace.h"
#include "platform/images/EncodeFastPng.h"
#include "platform/images/ScreenCaptureRectText.h"

#include <cstddef>
#include <cstdint>

namespace corvane::screencapture {
namespace {

constexpr mode_t kOwnerOnly = 0600;

}  // namespace

void writeCaptureFile(const std::filesystem::path& file, const QImage& image, const QRect& rect) {
    // The frozen screens are RGB32 already: no conversion and no copy.
    const QImage pixels = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const std::string text =
        platform::images::formatScreenCaptureRect({rect.x(), rect.y(), rect.width(), rect.height()});
    const std::string png = platform::images::encodeFastPng(
        {pixels.constBits(), static_cast<std::size_t>(pixels.bytesPerLine()), static_cast<std::uint32_t>(pixels.width()),
         static_cast<std::uint32_t>(pixels.height())},
        platform::images::kScreenCaptureRectKeyword, text);
    platform::traceStage("screencapture.encoded");
    // A capture killed half-way leaves its hidden temporary behind, as large as a screenshot.
    platform::removeStaleTemporaries(file);
    // Not flushed to the disk: Corvane reads the file the moment it is in place, and
    // after a crash of the machine a lost capture is no loss.
    platform::writeFileAtomically(file, png, kOwnerOnly, platform::FileDurability::cached);
    platform::traceStage("screencapture.written");
}

}  // namespace corvane::screencapture
