#pragma once

#include "platform/vision/VNRecognizeTextRequest.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::vision {

// Performs older requests on one image (encoded image data). Each request runs with its
// own recognizer and settings.
class VNImageRequestHandler {
public:
    explicit VNImageRequestHandler(std::span<const std::uint8_t> imageData);

    // Performs the requests in order and blocks until they are done: each one's results are
    // replaced and its completion handler is called. The first failure is reported to that
    // request's completion handler and then thrown; later requests do not run. Performing
    // cannot be stopped early.
    void perform(std::span<VNRecognizeTextRequest* const> requests) const;
    void perform(VNRecognizeTextRequest& request) const;

private:
    std::vector<std::uint8_t> imageData_;
};

}  // namespace platform::vision
