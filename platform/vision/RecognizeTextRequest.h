#pragma once

#include "platform/vision/ComputeDevice.h"
#include "platform/vision/Language.h"
#include "platform/vision/NormalizedRect.h"
#include "platform/vision/RecognitionConfiguration.h"
#include "platform/vision/RecognitionLevel.h"
#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/Recognizer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vision {

// The newer text request: a value that performs itself on image data. Its failures are
// thrown as VisionError (a cancelled task's CancellationError passes unchanged).
class RecognizeTextRequest {
public:
    enum class Revision { revision3 = 3 };

    // A request performed by the default recognizer, at `revision` or the newest one.
    explicit RecognizeTextRequest(std::optional<Revision> revision = std::nullopt);
    explicit RecognizeTextRequest(std::shared_ptr<Recognizer> recognizer,
                                  std::optional<Revision> revision = std::nullopt);

    Revision revision() const { return revision_; }

    RecognitionLevel recognitionLevel = RecognitionLevel::accurate;
    std::vector<Language> recognitionLanguages{Language("en-US")};
    std::vector<std::string> customWords;
    bool usesLanguageCorrection = true;
    float minimumTextHeightFraction = 1.0F / 32;
    NormalizedRect regionOfInterest = NormalizedRect::full();
    bool automaticallyDetectsLanguage = false;

    // The languages of the request's revision and level; empty when the recognizer cannot
    // list them.
    std::vector<Language> supportedRecognitionLanguages() const;
    // The devices per compute stage; empty when the recognizer cannot tell.
    ComputeStageDevices supportedComputeStageDevices() const;

    // Pins `stage` to `device`; no device lets the recognizer choose again.
    void setComputeDevice(const std::optional<ComputeDevice>& device, ComputeStage stage);
    std::optional<ComputeDevice> computeDevice(ComputeStage stage) const;

    // Recognizes the text in encoded image data and returns the observations in reading
    // order. Blocks; stopping `stopToken` cancels it (a CancellationError is thrown).
    std::vector<RecognizedTextObservation> perform(std::span<const std::uint8_t> imageData,
                                                   std::stop_token stopToken = {}) const;

    const std::shared_ptr<Recognizer>& recognizer() const { return recognizer_; }

    // What the recognizer is asked for when the request is performed.
    RecognitionConfiguration configuration() const;

private:
    std::shared_ptr<Recognizer> recognizer_;
    Revision revision_ = Revision::revision3;
    ComputeDevicePins computeDevices_;
};

// "revision3".
std::string_view description(RecognizeTextRequest::Revision revision);

}  // namespace platform::vision
