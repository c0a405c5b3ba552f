/*
 * Keeps the settings of an older request and translates them for its recognizer. The language and
 * device queries build a fresh configuration on each call, so a change to a public field such as
 * the revision counts from the next query on.
 */
#include "platform/vision/VNRecognizeTextRequest.h"

#include <utility>

namespace platform::vision {

// The default recognizer is fetched once, here; replacing the default later does not affect a
// request that already exists.
VNRecognizeTextRequest::VNRecognizeTextRequest(CompletionHandler handler)
    : VNRecognizeTextRequest(defaultRecognizer(), std::move(handler)) {}

VNRecognizeTextRequest::VNRecognizeTextRequest(std::shared_ptr<Recognizer> recognizer, CompletionHandler handler)
    : recognizer_(std::move(recognizer)), completionHandler_(std::move(handler)) {
    // A null recognizer is replaced before the next line dereferences it, and the other methods
    // rely on this by using the pointer unchecked.
    if (!recognizer_) recognizer_ = defaultRecognizer();
    revision = recognizer_->defaultRevision();
}

std::vector<int> VNRecognizeTextRequest::supportedRevisions() const { return recognizer_->supportedRevisions(); }

std::vector<std::string> VNRecognizeTextRequest::supportedRecognitionLanguages() const {
    return recognizer_->supportedLanguages(configuration());
}

ComputeStageDevices VNRecognizeTextRequest::supportedComputeStageDevices() const {
    return recognizer_->supportedComputeStageDevices(configuration());
}

void VNRecognizeTextRequest::setComputeDevice(const std::optional<ComputeDevice>& device, ComputeStage stage) {
    pinComputeDevice(computeDevices_, device, stage);
}

std::optional<ComputeDevice> VNRecognizeTextRequest::computeDevice(ComputeStage stage) const {
    return pinnedComputeDevice(computeDevices_, stage);
}

// Copies the settings by value, so later edits to the request do not reach a configuration already
// handed out.
RecognitionConfiguration VNRecognizeTextRequest::configuration() const {
    RecognitionConfiguration configuration;
    configuration.revision = revision;
    configuration.level = recognitionLevel;
    configuration.languages = recognitionLanguages;
    configuration.customWords = customWords;
    configuration.usesLanguageCorrection = usesLanguageCorrection;
    configuration.automaticallyDetectsLanguage = automaticallyDetectsLanguage;
    configuration.minimumTextHeight = minimumTextHeight;
    configuration.regionOfInterest = regionOfInterest;
    configuration.usesCPUOnly = usesCPUOnly;
    configuration.computeDevices = computeDevices_;
    return configuration;
}

}  // namespace platform::vision
