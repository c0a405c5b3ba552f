#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/ComputeDevice.h"
#include "platform/vision/NormalizedRect.h"
#include "platform/vision/RecognitionConfiguration.h"
#include "platform/vision/RecognitionLevel.h"
#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/Recognizer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::vision {

// The older text request: a settings object that a VNImageRequestHandler performs on an
// image. Performing fills its results and calls its completion handler. Copies are
// independent values (they share only the recognizer), so a caller's request can be
// copied and changed freely.
class VNRecognizeTextRequest {
public:
    // Called after each perform with the request and the error that ended it (null when it
    // succeeded). It may be called on any thread.
    using CompletionHandler = std::function<void(VNRecognizeTextRequest& request, const ErrorPtr& error)>;

    // A request performed by the default recognizer.
    explicit VNRecognizeTextRequest(CompletionHandler handler = {});
    explicit VNRecognizeTextRequest(std::shared_ptr<Recognizer> recognizer, CompletionHandler handler = {});

    int revision = VNRecognizeTextRequestRevision3;  // starts at the recognizer's default revision
    RecognitionLevel recognitionLevel = RecognitionLevel::accurate;
    std::vector<std::string> recognitionLanguages{"en-US"};
    std::vector<std::string> customWords;
    bool usesLanguageCorrection = true;
    float minimumTextHeight = 1.0F / 32;  // fraction of the image height
    NormalizedRect regionOfInterest = NormalizedRect::full();
    bool preferBackgroundProcessing = false;
    bool automaticallyDetectsLanguage = false;
    bool usesCPUOnly = false;

    // The revisions the recognizer runs.
    std::vector<int> supportedRevisions() const;
    // The languages of the request's current revision and level; throws when the
    // recognizer cannot list them.
    std::vector<std::string> supportedRecognitionLanguages() const;
    // The devices per compute stage; throws when the recognizer cannot tell.
    ComputeStageDevices supportedComputeStageDevices() const;

    // Pins `stage` to `device`; no device lets the recognizer choose again.
    void setComputeDevice(const std::optional<ComputeDevice>& device, ComputeStage stage);
    std::optional<ComputeDevice> computeDevice(ComputeStage stage) const;

    // The observations of the last successful perform; none before one, or after a failure.
    const std::optional<std::vector<VNRecognizedTextObservation>>& results() const { return results_; }

    const CompletionHandler& completionHandler() const { return completionHandler_; }
    const std::shared_ptr<Recognizer>& recognizer() const { return recognizer_; }

    // What the recognizer is asked for when the request is performed.
    RecognitionConfiguration configuration() const;

private:
    friend class VNImageRequestHandler;

    std::shared_ptr<Recognizer> recognizer_;
    CompletionHandler completionHandler_;
    ComputeDevicePins computeDevices_;
    std::optional<std::vector<VNRecognizedTextObservation>> results_;
};

}  // namespace platform::vision
