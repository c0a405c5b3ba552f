#include "platform/vision/DefaultImageAnalyzer.h"

#include "platform/vision/VNError.h"

#include <mutex>
#include <utility>

namespace platform::vision {
namespace {

class UnavailableImageAnalyzer final : public ImageAnalyzer {
public:
    std::vector<std::string> supportedTextRecognitionLanguages() const override { return {}; }
    std::string analyze(std::span<const std::uint8_t>, const std::vector<std::string>&, std::stop_token) override {
        makeVNError(VNErrorUnsupportedRequest, "No image analyzer is installed")->raise();
        return {};
    }
};

std::mutex& slotMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ImageAnalyzer>& slot() {
    static std::shared_ptr<ImageAnalyzer> analyzer = std::make_shared<UnavailableImageAnalyzer>();
    return analyzer;
}

}  // namespace

std::shared_ptr<ImageAnalyzer> defaultImageAnalyzer() {
    std::lock_guard lock(slotMutex());
    return slot();
}

std::shared_ptr<ImageAnalyzer> exchangeDefaultImageAnalyzer(std::shared_ptr<ImageAnalyzer> analyzer) {
    if (!analyzer) analyzer = std::make_shared<UnavailableImageAnalyzer>();
    std::lock_guard lock(slotMutex());
    return std::exchange(slot(), std::move(analyzer));
}

}  // namespace platform::vision
