#include "platform/vision/images/PngImage.h"

#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"
#include "platform/vision/images/DecoderLog.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <string>

namespace platform::vision {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// libpng's simplified reader keeps its state in the image until it is freed, and reports
// problems in `message` rather than anywhere else.
class PngReader {
public:
    PngReader() { image_.version = PNG_IMAGE_VERSION; }
    ~PngReader() { png_image_free(&image_); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image& image() { return image_; }

    [[noreturn]] void refuse() const {
        decoderLog().info({"PNG data could not be decoded: ", std::string(image_.message)});
        throwVNError(VNErrorInvalidImage, "The data is not an image that can be decoded");
    }

    void logWarning() const {
        if ((image_.warning_or_error & PNG_IMAGE_WARNING) != 0) {
            decoderLog().info({"PNG data decoded with a warning: ", std::string(image_.message)});
        }
    }

private:
    png_image image_{};
};

// A Leptonica image of the size and kind libpng will write.
PixPtr canvasFor(png_image& image) {
    requireAcceptedSize(image.width, image.height);
    const bool transparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    const bool coloured = (image.format & (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_COLORMAP)) != 0;
    const bool grey = !transparent && !coloured;
    image.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    PixPtr pix(pixCreate(static_cast<l_int32>(image.width), static_cast<l_int32>(image.height), grey ? 8 : 32));
    if (!pix) throwVNError(VNErrorOutOfMemory, "Not enough memory to decode the image");
    if (transparent) pixSetSpp(pix.get(), 4);
    return pix;
}

}  // namespace

bool isPng(std::span<const std::uint8_t> data) {
    return data.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), data.begin());
}

PixPtr decodePng(std::span<const std::uint8_t> data) {
    PngReader reader;
    png_image& image = reader.image();
    if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0) reader.refuse();
    PixPtr pix = canvasFor(image);
    // Rows are written byte by byte in the file's order into Leptonica's 32-bit words and
    // turned into its word order afterwards (nothing to do on a big-endian machine).
    const auto rowStride = static_cast<png_int_32>(pixGetWpl(pix.get()) * 4);
    if (png_image_finish_read(&image, nullptr, pixGetData(pix.get()), rowStride, nullptr) == 0) reader.refuse();
    reader.logWarning();
    pixEndianByteSwap(pix.get());
    return pix;
}

}  // namespace platform::vision
