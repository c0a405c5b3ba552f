#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <leptonica/allheaders.h>

#include <stop_token>

namespace platform::vision {

// The valid codes of an 8-bit grey image in both polarities: dark modules on light, as
// printed, then light modules on dark, the way dark themes and terminals draw them (the
// library reads only the first, so the image is read a second time inverted). A code
// found both ways, the same format and content at the same place, counts once. Throws
// std::bad_alloc, and platform::CancellationError when `stopToken` is stopped before one
// of the library's searches.
ZXing::Results readBothPolarities(PIX& grey, const std::stop_token& stopToken);

}  // namespace platform::vision
