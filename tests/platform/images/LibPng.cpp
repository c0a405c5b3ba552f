/*
 * Encodes and decodes PNGs in memory with libpng, as an independent judge of what the tests
 * produce. decodePng hands libpng a Reader that serves as data source and as error record, and
 * decodeInto runs the actual read under a setjmp. A failure in any callback jumps back there, and
 * decodePng turns it into a C++ exception only after libpng's structures are freed.
 */
#include "tests/platform/images/LibPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace platform::images::test {
namespace {

struct Reader {
    const std::string* bytes = nullptr;
    std::size_t offset = 0;
    std::string error;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // Clamping keeps the copy inside the string. At the end of the data the part that is left is
    // still copied, and then png_error abandons the read without returning here.
    const std::size_t count = std::min(length, reader->bytes->size() - reader->offset);
    std::memcpy(data, reader->bytes->data() + reader->offset, count);
    reader->offset += count;
    if (count < length) png_error(png, "unexpected end of data");
}

// libpng must not unwind through C++ frames: it long-jumps back to decodeInto's setjmp.
void recordError(png_structp png, png_const_charp message) {
    // The text is copied before the jump, so it outlives the libpng structures that are destroyed
    // before decodePng throws.
    static_cast<Reader*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void collect(png_structp png, png_infop info, DecodedPng& decoded) {
    decoded.width = png_get_image_width(png, info);
    decoded.height = png_get_image_height(png, info);
    png_bytepp rows = png_get_rows(png, info);
    // The transforms in decodeInto leave three or four channels: palettes and grey become RGB, and
    // transparency becomes an alpha channel. Three therefore means there is no alpha to read, and
    // the pixel stride is 3 bytes, not 4.
    const bool opaque = png_get_channels(png, info) == 3;
    for (std::uint32_t row = 0; row < decoded.height; ++row) {
        for (std::uint32_t column = 0; column < decoded.width; ++column) {
            const png_bytep pixel = rows[row] + column * (opaque ? 3U : 4U);
            decoded.rgba.insert(decoded.rgba.end(), {pixel[0], pixel[1], pixel[2], opaque ? png_byte{0xff} : pixel[3]});
        }
    }
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int index = 0; index < count; ++index) decoded.texts.emplace_back(texts[index].key, texts[index].text);
}

// Nothing here has a destructor to skip, so the long jump is safe.
bool decodeInto(png_structp png, png_infop info, DecodedPng& decoded) {
    // setjmp returns 0 when first called and 1 when recordError jumps back. It has to run before
    // the calls below, which may jump to it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_GRAY_TO_RGB, nullptr);
    collect(png, info, decoded);
    return true;
}

}  // namespace

std::string encodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call does the writing and
    // updates size, to which the string is then cut. The row stride of 0 stands for tightly packed
    // rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error(image.message);
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
        throw std::runtime_error(image.message);
    }
    bytes.resize(size);
    return bytes;
}

DecodedPng decodePng(const std::string& bytes) {
    Reader reader;
    reader.bytes = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, recordError, ignoreWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &reader, readBytes);
    DecodedPng decoded;
    const bool decodedWhole = decodeInto(png, info, decoded);
    // Runs after success and failure alike, so neither path leaks. The rows and texts belong to
    // info and go with it, which is why collect copies them.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decodedWhole) throw std::runtime_error("libpng: " + reader.error);
    return decoded;
}

}  // namespace platform::images::test
