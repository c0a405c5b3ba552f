#include "platform/vision/images/SharedImageDecoding.h"

#include "platform/vision/images/DecodedImage.h"
#include "platform/vision/VNError.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::vision {
namespace {

// The image shared while scopes live, with the bytes it was decoded from: the caller's
// buffer may be changed or freed and another allocated at the same address, so only a
// comparison of the contents tells the same image.
struct SharedDecoding {
    std::mutex mutex;
    int scopes = 0;
    std::vector<std::uint8_t> encoded;
    PixPtr grey;
};

SharedDecoding& sharedDecoding() {
    static SharedDecoding shared;
    return shared;
}

PixPtr freshGreyImage(std::span<const std::uint8_t> data) {
    PixPtr image = decodeImage(data);
    return greyImage(*image);
}

// Every holder gets its own pixels: the readers change theirs in place, and Leptonica's
// reference count is no atomic.
PixPtr copied(PIX& grey) {
    PixPtr copy(pixCopy(nullptr, &grey));
    if (!copy) throwVNError(VNErrorOutOfMemory, "Not enough memory to prepare the image");
    return copy;
}

}  // namespace

SharedImageDecoding::SharedImageDecoding() {
    auto& shared = sharedDecoding();
    const std::lock_guard lock(shared.mutex);
    ++shared.scopes;
}

SharedImageDecoding::~SharedImageDecoding() {
    auto& shared = sharedDecoding();
    PixPtr released;
    std::vector<std::uint8_t> encoded;
    {
        const std::lock_guard lock(shared.mutex);
        if (--shared.scopes > 0) return;
        released = std::move(shared.grey);
        encoded.swap(shared.encoded);
    }
}

PixPtr decodedGreyImage(std::span<const std::uint8_t> data) {
    auto& shared = sharedDecoding();
    std::unique_lock lock(shared.mutex);
    if (shared.scopes == 0) {
        lock.unlock();
        return freshGreyImage(data);
    }
    if (shared.grey && std::ranges::equal(shared.encoded, data)) return copied(*shared.grey);
    // Decoded under the lock, so that a reader on another thread waits for this decoding
    // rather than making its own.
    shared.grey.reset();
    shared.encoded.clear();
    PixPtr grey = freshGreyImage(data);
    try {
        shared.encoded.assign(data.begin(), data.end());
        shared.grey = copied(*grey);
    } catch (...) {
        // Not kept: the next caller decodes again, and this one has its image.
        shared.encoded.clear();
        shared.grey.reset();
    }
    return grey;
}

}  // namespace platform::vision
