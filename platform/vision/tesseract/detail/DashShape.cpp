#include "platform/vision/tesseract/detail/DashShape.h"

#include "platform/vision/tesseract/detail/InkRegion.h"

#include <algorithm>
#include <utility>

namespace platform::vision {
namespace {

// Widths as shares of the capitals' height on the enlarged page, measured over DejaVu Sans,
// Liberation Sans and Serif, Noto Sans and Roboto at 11 to 17 px: hyphens reach 0.36
// (Liberation Serif), en dashes span 0.48 to 0.76 and em dashes start at 1.18; a rule
// running on is no dash of the text. The en dash of a monospaced face fills no more of its
// cell than the hyphen does (0.36 to 0.39 in Hack) and stays a hyphen.
constexpr double kMinimumEnDash = 0.43;
constexpr double kMinimumEmDash = 0.95;
constexpr double kMaximumEmDash = 2.0;

// The width and height of the widest piece of ink in the box.
std::pair<int, int> widestPiece(PIX& grey, const PixelRect& box) {
    std::pair<int, int> widest{0, 0};
    for (const auto& piece : inkPieces(grey, box)) {
        if (piece.right - piece.left > widest.first) widest = {piece.right - piece.left, piece.height()};
    }
    return widest;
}

}  // namespace

const char* dashDrawnAt(PIX& grey, const PixelRect& box, int capitalHeight) {
    if (pixGetDepth(&grey) != 8 || capitalHeight <= 0 || box.right <= box.left || box.bottom <= box.top) {
        return nullptr;
    }
    // The engine's box may clip a dash's anti-aliased ends.
    const PixelRect around{std::max(0, box.left - 2), std::max(0, box.top - 2), box.right + 2, box.bottom + 2};
    const auto [width, height] = widestPiece(grey, around);
    if (2 * height > width) return nullptr;  // no flat stroke
    if (width > kMaximumEmDash * capitalHeight) return nullptr;
    if (width >= kMinimumEmDash * capitalHeight) return "\u2014";
    if (width >= kMinimumEnDash * capitalHeight) return "\u2013";
    return nullptr;
}

}  // namespace platform::vision
