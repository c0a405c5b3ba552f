/*
 * Checks a keyword and text pair against the PNG rules for a tEXt chunk. The checks run in a fixed
 * order (keyword, NUL in the text, total length), and the first that fails throws.
 */
#include "platform/images/PngTextChunkRules.h"

#include <cstddef>
#include <stdexcept>

namespace platform::images {
namespace {

constexpr std::size_t kMaximumKeywordLength = 79;
constexpr std::size_t kMaximumChunkLength = 0x7fffffff;

// Leaves out 0x00 to 0x1f and 0x7f to 0xa0, which are the control codes and the no-break space.
bool isPrintableLatin1(unsigned char byte) { return (byte >= 0x20 && byte <= 0x7e) || byte >= 0xa1; }

}  // namespace

void requirePngTextChunk(std::string_view keyword, std::string_view text) {
    bool valid = !keyword.empty() && keyword.size() <= kMaximumKeywordLength && keyword.front() != ' ' &&
                 keyword.back() != ' ' && keyword.find("  ") == std::string_view::npos;
    for (const char byte : keyword) valid = valid && isPrintableLatin1(static_cast<unsigned char>(byte));
    if (!valid) throw std::invalid_argument("not a PNG text keyword");
    if (text.find('\0') != std::string_view::npos) throw std::invalid_argument("PNG text holds a NUL");
    // The chunk data is the keyword, one separator byte and the text. The keyword is at most 79
    // bytes by now, so this subtraction cannot wrap, while adding to text.size() could.
    if (text.size() > kMaximumChunkLength - keyword.size() - 1) throw std::invalid_argument("PNG text too long");
}

}  // namespace platform::images
