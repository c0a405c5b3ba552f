#include "platform/vision/images/JpegImage.h"

#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"
#include "platform/vision/images/DecoderLog.h"
#include "platform/vision/images/JpegScans.h"

// libjpeg's headers need the C standard types first.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

enum class Refusal { none, damaged, tooManyScans, tooMuchWork, scansWithoutData };

// The longest run of blocks one end-of-band code of a progressive scan covers.
constexpr std::int64_t kLongestEmptyRun = 32767;

// What libjpeg's callbacks leave for the code that called the library. They cannot throw
// through its C frames, so a refusal leaves them with longjmp, and everything here is
// plain data that needs no destructor.
struct JpegSession {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf refused;
    bool created = false;
    Refusal refusal = Refusal::none;
    int messageCode = 0;
    char message[JMSG_LENGTH_MAX] = {};
    long warnings = 0;
    char firstWarning[JMSG_LENGTH_MAX] = {};
    JpegLimits limits;
    std::int64_t pixels = 0;
    int scans = 0;
};

JpegSession& sessionOf(j_common_ptr info) { return *static_cast<JpegSession*>(info->client_data); }

[[noreturn]] void refuseDamaged(j_common_ptr info) {
    auto& session = sessionOf(info);
    session.refusal = Refusal::damaged;
    session.messageCode = info->err->msg_code;
    (*info->err->format_message)(info, session.message);
    std::longjmp(session.refused, 1);
}

// Warnings (level -1) are about damaged data the decoder went past; the first one is kept,
// as libjpeg itself would print it, and the rest counted. Trace messages are dropped.
void keepWarning(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto& session = sessionOf(info);
    if (session.warnings++ == 0) (*info->err->format_message)(info, session.firstWarning);
}

// Whether `scans` scans go past the limits of the session, which then holds the refusal.
bool pastTheLimits(JpegSession& session, int scans) {
    session.scans = scans;
    if (scans > session.limits.scans) {
        session.refusal = Refusal::tooManyScans;
    } else if (scans * session.pixels > session.limits.scanPixels) {
        session.refusal = Refusal::tooMuchWork;
    } else {
        return false;
    }
    return true;
}

// Called before every step of the input (each row of blocks, each new scan). The scans
// were counted before decoding; this holds should libjpeg find more than were counted.
void watchScans(j_common_ptr info) {
    auto& session = sessionOf(info);
    if (pastTheLimits(session, reinterpret_cast<j_decompress_ptr>(info)->input_scan_number)) {
        std::longjmp(session.refused, 1);
    }
}

// The least entropy-coded data a scan of Huffman codes can hold for its blocks.
std::int64_t leastData(const jpeg_decompress_struct& info, const JpegScan& scan) {
    std::int64_t blocks = 0;
    for (const int identifier : scan.components) {
        for (int index = 0; index < info.num_components; ++index) {
            const auto& component = info.comp_info[index];
            if (component.component_id != identifier) continue;
            blocks += static_cast<std::int64_t>(component.width_in_blocks) * component.height_in_blocks;
        }
    }
    return scan.spectralStart == 0 ? blocks / 8 : blocks / kLongestEmptyRun;
}

// Runs a step of libjpeg's work; false when the library refused the data or the work went
// past the limits. longjmp leaves the step's frames, so no object with a destructor may
// live in them.
template <typename Step>
bool guarded(JpegSession& session, Step step) {
    if (setjmp(session.refused) != 0) return false;
    step();
    return true;
}

// One decoding: the library's state, released however the decoding ends.
class JpegDecoder {
public:
    explicit JpegDecoder(const JpegLimits& limits) {
        session_.limits = limits;
        session_.info.err = jpeg_std_error(&session_.errors);
        session_.errors.error_exit = &refuseDamaged;
        session_.errors.emit_message = &keepWarning;
        session_.info.client_data = &session_;
        session_.progress.progress_monitor = &watchScans;
        if (!guarded(session_, [this] { jpeg_create_decompress(&session_.info); })) refuse();
        session_.created = true;
        session_.info.progress = &session_.progress;
        session_.info.mem->max_memory_to_use = limits.memory;
    }
    ~JpegDecoder() {
        if (session_.created) jpeg_destroy_decompress(&session_.info);
    }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    jpeg_decompress_struct& info() { return session_.info; }

    // Runs `step`, throwing when it was refused.
    template <typename Step>
    void run(Step step) {
        if (!guarded(session_, step)) refuse();
    }

    void setPixels(std::int64_t pixels) { session_.pixels = pixels; }

    // Counts the work of every scan in `data` against the limits, before any is decoded.
    // Arithmetic codes can hold a block in less than a bit, so only the number of their
    // scans and the work are counted.
    void requireBoundedScans(std::span<const std::uint8_t> data) {
        const auto scans = jpegScans(data);
        for (std::size_t scan = 1; scan <= scans.size(); ++scan) {
            if (pastTheLimits(session_, static_cast<int>(scan))) refuse();
        }
        if (session_.info.arith_code) return;
        const auto withoutData = std::count_if(scans.begin(), scans.end(), [this](const JpegScan& scan) {
            return static_cast<std::int64_t>(scan.dataBytes) < leastData(session_.info, scan);
        });
        if (withoutData > session_.limits.scansWithoutData) {
            session_.scans = static_cast<int>(withoutData);
            session_.refusal = Refusal::scansWithoutData;
            refuse();
        }
    }

    void logWarnings() const {
        if (session_.warnings == 0) return;
        decoderLog().info({"JPEG data decoded with ", std::to_string(session_.warnings),
                           session_.warnings == 1 ? " warning: " : " warnings, the first: ",
                           std::string(session_.firstWarning)});
    }

private:
    [[noreturn]] void refuse() const {
        switch (session_.refusal) {
            case Refusal::scansWithoutData:
                decoderLog().info({"JPEG data refused before decoding: ", std::to_string(session_.scans),
                                   " scans hold less data than their blocks take"});
                throwVNError(VNErrorInvalidImage, "The image takes too much work to decode");
            case Refusal::tooManyScans:
            case Refusal::tooMuchWork:
                decoderLog().info({"JPEG data refused at scan ", std::to_string(session_.scans), ": ",
                                   session_.refusal == Refusal::tooManyScans
                                       ? "more than " + std::to_string(session_.limits.scans) + " scans"
                                       : "more than " + std::to_string(session_.limits.scanPixels) +
                                             " pixels decoded over all scans"});
                throwVNError(VNErrorInvalidImage, "The image takes too much work to decode");
            case Refusal::none:
            case Refusal::damaged: break;
        }
        decoderLog().info({"JPEG data could not be decoded: ", std::string(session_.message)});
        if (session_.messageCode == JERR_OUT_OF_MEMORY) {
            throwVNError(VNErrorOutOfMemory, "Not enough memory to decode the image");
        }
        throwVNError(VNErrorInvalidImage, "The data is not an image that can be decoded");
    }

    JpegSession session_;
};

// The colour a CMYK pixel prints as. Adobe's programs, which write nearly all such files,
// store the inks inverted (the light each lets through), and say so in their marker.
void cmykRowToRgbx(const JSAMPLE* cmyk, JSAMPLE* rgbx, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgbx += 4) {
        const auto lightThrough = [&](int ink) { return inverted ? cmyk[ink] : 255 - cmyk[ink]; };
        const int underBlack = lightThrough(3);
        for (int channel = 0; channel < 3; ++channel) {
            rgbx[channel] = static_cast<JSAMPLE>(lightThrough(channel) * underBlack / 255);
        }
        rgbx[3] = 255;
    }
}

}  // namespace

bool isJpeg(std::span<const std::uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

PixPtr decodeJpeg(std::span<const std::uint8_t> data, const JpegLimits& limits) {
    JpegDecoder decoder(limits);
    auto& info = decoder.info();
    decoder.run([&] {
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
    });
    requireAcceptedSize(info.image_width, info.image_height);
    decoder.setPixels(static_cast<std::int64_t>(info.image_width) * info.image_height);
    decoder.requireBoundedScans(data);
    const bool grey = info.num_components == 1;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    PixPtr pix(pixCreate(static_cast<l_int32>(info.image_width), static_cast<l_int32>(info.image_height),
                         grey ? 8 : 32));
    if (!pix) throwVNError(VNErrorOutOfMemory, "Not enough memory to decode the image");
    // Rows are written byte by byte into Leptonica's 32-bit words and turned into its word
    // order afterwards, as for PNG.
    auto* rows = reinterpret_cast<JSAMPLE*>(pixGetData(pix.get()));
    const auto rowBytes = static_cast<std::size_t>(pixGetWpl(pix.get())) * 4;
    decoder.run([&] {
        jpeg_start_decompress(&info);
        JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                              info.output_width * 4, 1)
                                  : nullptr;
        while (info.output_scanline < info.output_height) {
            JSAMPLE* row = rows + info.output_scanline * rowBytes;
            JSAMPROW target = cmykRow != nullptr ? cmykRow[0] : row;
            if (jpeg_read_scanlines(&info, &target, 1) != 1) break;
            if (cmykRow != nullptr) cmykRowToRgbx(cmykRow[0], row, info.output_width, info.saw_Adobe_marker != 0);
        }
        jpeg_finish_decompress(&info);
    });
    decoder.logWarnings();
    pixEndianByteSwap(pix.get());
    return pix;
}

}  // namespace platform::vision
