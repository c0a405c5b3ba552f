/*
 * Holds the image analyzer shared by the whole process in a single slot, which one function reads
 * and the other swaps. The slot is built with a factory for an analyzer that lists no languages
 * and raises an error on analysis.
 */
#include "platform/vision/DefaultImageAnalyzer.h"

#include "platform/foundation/ProcessSlot.h"
#include "platform/vision/VNError.h"

#include <utility>

namespace platform::vision {
namespace {

class UnavailableImageAnalyzer final : public ImageAnalyzer {
public:
    std::vector<std::string> supportedTextRecognitionLanguages() const override { return {}; }
    std::string analyze(std::span<const std::uint8_t>, const std::vector<std::string>&, std::stop_token) override {
        // makeVNError gives an error object and raise() reports it; the return gives the function
        // a value on every path.
        makeVNError(VNErrorUnsupportedRequest, "No image analyzer is installed")->raise();
        return {};
    }
};

ProcessSlot<std::shared_ptr<ImageAnalyzer>>& slot() {
    // Built on the first call, which C++ makes thread-safe.
    static ProcessSlot<std::shared_ptr<ImageAnalyzer>> analyzer{
        []() -> std::shared_ptr<ImageAnalyzer> { return std::make_shared<UnavailableImageAnalyzer>(); }};
    return analyzer;
}

}  // namespace

std::shared_ptr<ImageAnalyzer> defaultImageAnalyzer() { return slot().current(); }

std::shared_ptr<ImageAnalyzer> exchangeDefaultImageAnalyzer(std::shared_ptr<ImageAnalyzer> analyzer) {
    return slot().exchange(std::move(analyzer));
}

}  // namespace platform::vision
