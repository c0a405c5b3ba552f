/*
 * Serves the model folder set at build time as one path, constructed on the first call.
 */
#include "platform/vision/tesseract/detail/TessdataFolder.h"

namespace platform::vision {

const std::filesystem::path& tessdataFolder() {
    static const std::filesystem::path folder(CORVANE_TESSDATA_DIR);
    return folder;
}

}  // namespace platform::vision
