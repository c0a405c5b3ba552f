#pragma once

namespace platform::vision {

// While one of these lives, decoding the same encoded bytes again gives the grey image
// made the first time instead of decoding them anew: an import searches an image for bar
// codes and then reads its text, and a large photo is not worth decoding twice. Another
// image decoded meanwhile takes the place of the first, so one image at most is kept, and
// it is released when the last scope ends. Scopes may live on any thread and may overlap;
// the decoding they share is guarded.
class SharedImageDecoding {
public:
    SharedImageDecoding();
    ~SharedImageDecoding();
    SharedImageDecoding(const SharedImageDecoding&) = delete;
    SharedImageDecoding& operator=(const SharedImageDecoding&) = delete;
};

}  // namespace platform::vision
