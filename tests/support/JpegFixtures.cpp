/*
 * Builds unusual JPEGs in memory. The grey multi-scan image and the CMYK image both go through
 * compress, which drives libjpeg and asks a callback for each row of samples; the grey one also
 * passes a scan script that decides how its coefficients are spread over scans. Stripping the scan
 * data is a separate step that works on finished bytes and never calls libjpeg.
 */
#include "tests/support/JpegFixtures.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace corvane::test {
namespace {

// Compresses rows produced by `fillRow` (one call per row, into a buffer of width x
// components samples). libjpeg ends the process on an error, which in a fixture is a bug.
std::vector<std::uint8_t> compress(int width, int height, int components, J_COLOR_SPACE space,
                                   const std::vector<jpeg_scan_info>& script,
                                   const std::function<void(int, JSAMPLE*)>& fillRow) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output itself and may move it while it grows, so buffer and size are
    // final only after jpeg_finish_compress, and freeing the buffer is left to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first; they also clear any scan
    // script, so the script has to be installed afterwards.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (!script.empty()) {
        // libjpeg keeps only this pointer, so the script must stay alive until compression has
        // finished.
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> data(buffer, buffer + size);
    std::free(buffer);
    return data;
}

std::vector<jpeg_scan_info> emptyScanScript(int scans) {
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int coefficient = 1; coefficient <= 63; ++coefficient) {
        // Each coefficient takes 11 scans: one sends it down to bit 10, then ten refine it from
        // bit 10 to 9 and so on to 0. With scans = 3 the script keeps the DC scan, coefficient 1
        // at bit 10 and its first refinement.
        script.push_back({1, {0, 0, 0, 0}, coefficient, coefficient, 0, 10});
        for (int bit = 10; bit > 0; --bit) script.push_back({1, {0, 0, 0, 0}, coefficient, coefficient, bit, bit - 1});
    }
    // The cut is made from the end, so the DC scan, which libjpeg requires, survives; zero or a
    // negative count becomes 1.
    script.resize(static_cast<std::size_t>(std::clamp(scans, 1, kMostEmptyScans)));
    return script;
}

}  // namespace

std::vector<std::uint8_t> emptyScansJpeg(int width, int height, int scans) {
    if (scans > kMostEmptyScans) throw std::invalid_argument("more empty scans than a scan script holds");
    // A constant grey leaves every AC coefficient zero, which is why the scans after the first
    // have nothing to send.
    return compress(width, height, 1, JCS_GRAYSCALE, emptyScanScript(scans),
                    [width](int, JSAMPLE* row) { std::fill(row, row + width, JSAMPLE{200}); });
}

std::vector<std::uint8_t> withoutScanData(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> kept;
    std::size_t at = 0;
    const auto markerAt = [&jpeg](std::size_t index) {
        // Inside scan data, 0xff 0x00 is an escaped 0xff and 0xd0 to 0xd7 are restart markers;
        // neither ends the scan, so neither counts as a marker here.
        return index + 1 < jpeg.size() && jpeg[index] == 0xff && jpeg[index + 1] != 0 &&
               (jpeg[index + 1] < 0xd0 || jpeg[index + 1] > 0xd7);
    };
    while (at < jpeg.size()) {
        const bool startOfScan = markerAt(at) && jpeg[at + 1] == 0xda;
        if (!startOfScan) {
            kept.push_back(jpeg[at++]);
            continue;
        }
        // The big-endian length counts its own two bytes but not the marker's two. A one-component
        // scan stores 8, so 10 bytes are kept.
        const std::size_t header = 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
        kept.insert(kept.end(), jpeg.begin() + static_cast<long>(at), jpeg.begin() + static_cast<long>(at + header));
        for (at += header; at < jpeg.size() && !markerAt(at);) ++at;
    }
    return kept;
}

std::vector<std::uint8_t> cmykJpeg(PIX& colour) {
    const int width = static_cast<int>(pixGetWidth(&colour));
    return compress(width, static_cast<int>(pixGetHeight(&colour)), 4, JCS_CMYK, {}, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x) {
            l_int32 red = 0, green = 0, blue = 0;
            pixGetRGBPixel(&colour, x, y, &red, &green, &blue);
            // The darkest ink as black, the rest in colour, all inverted.
            const int black = 255 - std::max({red, green, blue});
            const auto ink = [&](int channel) {
                // For red 200, green 100, blue 50, black is 55 and the inks are 0, 127 and 191,
                // stored as 255, 128, 64 and 200. Pure black would divide by zero, so it gets no
                // coloured ink.
                return black == 255 ? 0 : (255 - channel - black) * 255 / (255 - black);
            };
            row[4 * x] = static_cast<JSAMPLE>(255 - ink(red));
            row[4 * x + 1] = static_cast<JSAMPLE>(255 - ink(green));
            row[4 * x + 2] = static_cast<JSAMPLE>(255 - ink(blue));
            row[4 * x + 3] = static_cast<JSAMPLE>(255 - black);
        }
    });
}

}  // namespace corvane::test
