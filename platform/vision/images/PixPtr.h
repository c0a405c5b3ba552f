#pragma once

#include <leptonica/allheaders.h>

#include <memory>

namespace platform::vision {

struct PixDeleter {
    void operator()(PIX* pix) const noexcept { pixDestroy(&pix); }
};

// A Leptonica image owned by one holder.
using PixPtr = std::unique_ptr<PIX, PixDeleter>;

}  // namespace platform::vision
