// Feeds arbitrary bytes to the reader of a screenshot's text chunks and to the parser of
// the rectangle value, the two places where a file from outside is taken apart.
#include "Corvane/helpers/PngTextChunks.h"
#include "Corvane/helpers/ScreenCaptureRect.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream stream(bytes);
    if (auto chunks = corvane::readPngTextChunks(stream)) {
        for (const auto& chunk : *chunks) {
            if (chunk.keyword.empty() || chunk.keyword.size() > 79) __builtin_trap();
            if (chunk.text.size() > corvane::kMaximumPngTextChunkSize) __builtin_trap();
            if (auto rect = corvane::screenCaptureRectText(chunk.text); rect && rect->empty()) __builtin_trap();
        }
    }
    corvane::screenCaptureRectText(bytes);
    return 0;
}
