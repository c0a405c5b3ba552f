/*
 * Runs older requests on its own copy of the image bytes, so the caller's buffer need not outlive
 * the constructor.
 */
#include "platform/vision/VNImageRequestHandler.h"

namespace platform::vision {

VNImageRequestHandler::VNImageRequestHandler(std::span<const std::uint8_t> imageData)
    : imageData_(imageData.begin(), imageData.end()) {}

void VNImageRequestHandler::perform(std::span<VNRecognizeTextRequest* const> requests) const {
    for (VNRecognizeTextRequest* request : requests) {
        if (request != nullptr) perform(*request);
    }
}

void VNImageRequestHandler::perform(VNRecognizeTextRequest& request) const {
    request.results_.reset();
    ErrorPtr failure;
    try {
        request.results_ = performRecognition(*request.recognizer_, imageData_, request.configuration(), {});
    } catch (...) {
        failure = currentError();
    }
    // The handler is called before the failure is raised, and by then the old results are already
    // gone. An exception from the handler itself would leave here instead of the failure.
    if (request.completionHandler_) request.completionHandler_(request, failure);
    if (failure) failure->raise();
}

}  // namespace platform::vision
