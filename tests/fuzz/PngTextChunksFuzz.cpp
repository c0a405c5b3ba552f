// Feeds arbitrary bytes to the walk over a screenshot's text chunks, to the search for the
// rectangle chunk and to the parser of the rectangle value: the places where a file from
// outside is taken apart.
#include "platform/images/FindPngTextChunk.h"
#include "platform/images/PngTextChunkWalk.h"
#include "platform/images/ScreenCaptureRectText.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

using namespace platform::images;

void walkAll(const std::string& bytes) {
    std::istringstream stream(bytes);
    walkPngTextChunks(stream, [](std::string_view keyword, std::string_view text) {
        if (keyword.empty() || keyword.size() > 79 || keyword.find('\0') != std::string_view::npos) __builtin_trap();
        if (text.size() > kMaximumPngTextChunkSize) __builtin_trap();
        if (auto rect = screenCaptureRectText(text); rect && rect->empty()) __builtin_trap();
        return PngWalkStep::next;
    });
}

void findRect(const std::string& bytes) {
    std::istringstream stream(bytes);
    const auto isRect = [](std::string_view text) { return screenCaptureRectText(text).has_value(); };
    const auto search = findPngTextChunk(stream, kScreenCaptureRectKeyword, isRect);
    if (search.text && (!search.keywordSeen || !isRect(*search.text))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    walkAll(bytes);
    findRect(bytes);
    screenCaptureRectText(bytes);
    return 0;
}
