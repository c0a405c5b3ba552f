/*
 * Reads a capture file whole through the shared regular-file reader, with the 512 MiB limit
 * applied.
 */
#include "Corvane/pipeline/recognition/ReadCaptureFile.h"

#include "Corvane/helpers/ReadRegularFile.h"

namespace corvane::pipeline {

std::vector<std::uint8_t> readCaptureFile(const std::filesystem::path& captureFile) {
    return helpers::readRegularFile(captureFile, kMaximumCaptureFileSize);
}

}  // namespace corvane::pipeline
