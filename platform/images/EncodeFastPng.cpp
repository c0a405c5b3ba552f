#include "platform/images/EncodeFastPng.h"

#include "platform/images/PngTextChunkRules.h"

#include <png.h>

#include <array>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace platform::images {
namespace {

struct Output {
    std::string bytes;
    std::array<char, 160> error{};
};

// Called from libpng's C frames, which nothing may be thrown through: a failure to grow the
// output becomes libpng's own error.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    bool appended = true;
    try {
        static_cast<Output*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
    } catch (const std::exception&) {
        appended = false;
    }
    if (!appended) png_error(png, "no memory for the encoded picture");
}

void flushNothing(png_structp) {}

// libpng must not unwind through C++ frames: it long-jumps back to writeInto's setjmp. The
// message is copied into room that is already there: nothing may fail on the way.
void recordError(png_structp png, png_const_charp message) {
    auto& error = static_cast<Output*>(png_get_error_ptr(png))->error;
    std::strncpy(error.data(), message, error.size() - 1);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Nothing here has a destructor to skip, so the long jump is safe.
bool writeInto(png_structp png, png_infop info, const Rgb32Pixels& pixels, const std::string& textChunk) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("tEXt"), reinterpret_cast<png_const_bytep>(textChunk.data()),
                    textChunk.size());
    // libpng reads each pixel as its four bytes in memory: blue, green, red and the unused
    // one on a little-endian machine, the unused one first and then red, green, blue on a
    // big-endian one. It drops the unused byte and puts the colours in order row by row,
    // in a row buffer of its own.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (std::uint32_t row = 0; row < pixels.height; ++row) {
        png_write_row(png, pixels.firstRow + std::size_t{row} * pixels.bytesPerRow);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string encodeFastPng(const Rgb32Pixels& pixels, std::string_view keyword, std::string_view text) {
    if (pixels.firstRow == nullptr || pixels.width == 0 || pixels.height == 0) {
        throw std::invalid_argument("an empty picture");
    }
    if (pixels.bytesPerRow / 4 < pixels.width) throw std::invalid_argument("rows shorter than the picture");
    requirePngTextChunk(keyword, text);
    std::string textChunk(keyword);
    textChunk.push_back('\0');
    textChunk.append(text);

    Output output;
    // Room for the pixels unpacked, and a little: packing never needs more, so what was
    // written is never moved. Memory only reserved costs nothing until it is written to.
    const std::size_t unpacked = std::size_t{pixels.height} * (std::size_t{pixels.width} * 3 + 1);
    output.bytes.reserve(unpacked + unpacked / 64 + 4096);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, recordError, ignoreWarning);
    if (png == nullptr) throw std::runtime_error("libpng could not start a PNG");
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start a PNG");
    }
    png_set_write_fn(png, &output, appendBytes, flushNothing);
    const bool written = writeInto(png, info, pixels, textChunk);
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error(std::string("the picture could not be encoded as PNG: ") + output.error.data());
    return std::move(output.bytes);
}

}  // namespace platform::images
