#pragma once

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <leptonica/allheaders.h>

namespace platform::vision {

// The valid codes of an 8-bit grey image in both polarities: dark modules on light, as
// printed, then light modules on dark, the way dark themes and terminals draw them (the
// library reads only the first, so the image is read a second time inverted). A code
// found both ways, the same format and content at the same place, counts once. Throws
// std::bad_alloc.
ZXing::Results readBothPolarities(PIX& grey);

}  // namespace platform::vision
