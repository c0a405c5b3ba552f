#pragma once

#include "platform/vision/zxing/LuminancePlane.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <stop_token>

namespace platform::vision {

// The linear codes (EAN, UPC, Code 128...) of a grey image, dark bars on light, each once,
// equal codes side by side or one above the other included. The library is asked for one
// code at a time: asked for all, it compares two equal codes with a check that aborts the
// process (an assertion left on in Debian's build) and merges equal codes stacked one above
// the other. Each code found is painted over with its paper before the next search; a
// search that finds what is left of a code already found paints that over too. `plane` is
// painted on. Throws std::bad_alloc, and platform::CancellationError when `stopToken` is
// stopped before one of the searches.
ZXing::Results readLinearCodes(LuminancePlane& plane, const ZXing::DecodeHints& hints,
                               const std::stop_token& stopToken);

}  // namespace platform::vision
