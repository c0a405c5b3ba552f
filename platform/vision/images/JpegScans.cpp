#include "platform/vision/images/JpegScans.h"

namespace platform::vision {
namespace {

constexpr std::uint8_t kMarker = 0xff;
constexpr std::uint8_t kStartOfScan = 0xda;
constexpr std::uint8_t kEndOfImage = 0xd9;

// Markers that stand alone, without a length: restarts and the temporary marker.
bool standsAlone(std::uint8_t code) { return (code >= 0xd0 && code <= 0xd7) || code == 0x01; }

// Where the entropy-coded data that starts at `at` ends: at the first marker that is
// neither a stuffed zero nor a restart.
std::size_t endOfData(std::span<const std::uint8_t> data, std::size_t at) {
    while (at + 1 < data.size()) {
        if (data[at] == kMarker && data[at + 1] != 0 && !(data[at + 1] >= 0xd0 && data[at + 1] <= 0xd7)) return at;
        ++at;
    }
    return data.size();
}

}  // namespace

std::vector<JpegScan> jpegScans(std::span<const std::uint8_t> data) {
    std::vector<JpegScan> scans;
    std::size_t at = 2;  // past the start of the image
    while (at + 1 < data.size()) {
        // Bytes that are no marker are passed over up to the next one, as libjpeg does.
        if (data[at] != kMarker) {
            ++at;
            continue;
        }
        while (at + 1 < data.size() && data[at + 1] == kMarker) ++at;  // fill bytes
        if (at + 1 >= data.size()) break;
        const std::uint8_t code = data[at + 1];
        at += 2;
        if (code == kEndOfImage) break;
        if (code == 0 || standsAlone(code)) continue;
        if (at + 2 > data.size()) break;
        const std::size_t length = static_cast<std::size_t>(data[at]) << 8 | data[at + 1];
        if (length < 2 || at + length > data.size()) break;
        const auto segment = data.subspan(at, length);
        at += length;
        if (code != kStartOfScan) continue;
        const std::size_t count = length > 2 ? segment[2] : 0;
        if (length < 6 + 2 * count) break;
        JpegScan scan;
        for (std::size_t index = 0; index < count; ++index) scan.components.push_back(segment[3 + 2 * index]);
        scan.spectralStart = segment[3 + 2 * count];
        const std::size_t end = endOfData(data, at);
        scan.dataBytes = end - at;
        scans.push_back(std::move(scan));
        at = end;
    }
    return scans;
}

}  // namespace platform::vision
