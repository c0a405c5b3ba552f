/*
 * Carries the settings of a text request to a recognizer and translates the errors that come back.
 * Each query or run gathers the current settings and device pins into a fresh
 * RecognitionConfiguration, so a changed setting counts from the next call on. The two queries for
 * supported languages and devices answer a platform error with an empty result, while perform lets
 * failures out, with recognition errors converted to VisionError.
 */
#include "platform/vision/RecognizeTextRequest.h"

#include "platform/vision/VNError.h"
#include "platform/vision/VisionError.h"

#include <utility>

namespace platform::vision {
namespace {

// Maps a VNError code to the typed case. A code without an entry here becomes `unknown`, so a new
// code needs its own line to be told apart.
VisionError::Case visionErrorCase(std::int64_t code) {
    using Case = VisionError::Case;
    switch (code) {
        case VNErrorRequestCancelled: return Case::requestCancelled;
        case VNErrorInvalidFormat: return Case::invalidFormat;
        case VNErrorOperationFailed: return Case::operationFailed;
        case VNErrorOutOfBoundsError: return Case::outOfBoundsError;
        case VNErrorIOError: return Case::ioError;
        case VNErrorNotImplemented: return Case::notImplemented;
        case VNErrorInternalError: return Case::internalError;
        case VNErrorOutOfMemory: return Case::outOfMemory;
        case VNErrorInvalidOperation: return Case::invalidOperation;
        case VNErrorInvalidImage: return Case::invalidImage;
        case VNErrorInvalidArgument: return Case::invalidArgument;
        case VNErrorInvalidModel: return Case::invalidModel;
        case VNErrorUnsupportedRevision: return Case::unsupportedRevision;
        case VNErrorUnsupportedRequest: return Case::unsupportedRequest;
        case VNErrorUnsupportedComputeStage: return Case::unsupportedComputeStage;
        case VNErrorUnsupportedComputeDevice: return Case::unsupportedComputeDevice;
        default: return Case::unknown;
    }
}

// The newer interface reports recognition failures as its typed error; anything that is
// not a recognition error (a cancelled task, a file error) passes as it is.
[[noreturn]] void raiseAsVisionError(const ErrorPtr& error) {
    // raise() has to leave by throwing: this function is [[noreturn]], and the throw below would
    // otherwise relabel an unrelated error as a recognition error.
    if (error->domain() != VNErrorDomain) error->raise();
    throw VisionError(visionErrorCase(error->code()), error->localizedDescription());
}

}  // namespace

RecognizeTextRequest::RecognizeTextRequest(std::optional<Revision> revision)
    : RecognizeTextRequest(defaultRecognizer(), revision) {}

RecognizeTextRequest::RecognizeTextRequest(std::shared_ptr<Recognizer> recognizer, std::optional<Revision> revision)
    : recognizer_(recognizer ? std::move(recognizer) : defaultRecognizer()),
      revision_(revision.value_or(Revision::revision3)) {}

// An empty list can mean either that the recognizer reads no language or that the query failed;
// the caller cannot tell which.
std::vector<Language> RecognizeTextRequest::supportedRecognitionLanguages() const {
    std::vector<Language> languages;
    try {
        for (const auto& identifier : recognizer_->supportedLanguages(configuration())) {
            // Language puts the identifier into canonical form, so its spelling can differ from
            // the one the recognizer gave.
            languages.emplace_back(identifier);
        }
    } catch (const Error&) {
        // Drops languages already added, so a failure never leaves a partial list.
        languages.clear();
    }
    return languages;
}

ComputeStageDevices RecognizeTextRequest::supportedComputeStageDevices() const {
    try {
        return recognizer_->supportedComputeStageDevices(configuration());
    } catch (const Error&) {
        return {};
    }
}

void RecognizeTextRequest::setComputeDevice(const std::optional<ComputeDevice>& device, ComputeStage stage) {
    // The pin is stored without checking that the device can run the stage.
    pinComputeDevice(computeDevices_, device, stage);
}

std::optional<ComputeDevice> RecognizeTextRequest::computeDevice(ComputeStage stage) const {
    return pinnedComputeDevice(computeDevices_, stage);
}

std::vector<RecognizedTextObservation> RecognizeTextRequest::perform(std::span<const std::uint8_t> imageData,
                                                                     std::stop_token stopToken) const {
    try {
        return performRecognition(*recognizer_, imageData, configuration(), std::move(stopToken));
    } catch (...) {
        // currentError() is called inside the handler, while the exception is still being handled.
        // Nothing follows because raiseAsVisionError does not return.
        raiseAsVisionError(currentError());
    }
}

// Builds the snapshot handed to the recognizer; a new setting has no effect until it is copied
// here. usesCPUOnly is not set and keeps its default of false, so device choices travel through
// computeDevices.
RecognitionConfiguration RecognizeTextRequest::configuration() const {
    RecognitionConfiguration configuration;
    configuration.revision = static_cast<int>(revision_);
    configuration.level = recognitionLevel;
    // Keeps the order of the list, which is the order of preference, and passes canonical tags: a
    // language made from "en_US" goes out as "en-US".
    for (const auto& language : recognitionLanguages) configuration.languages.push_back(language.identifier());
    configuration.customWords = customWords;
    configuration.usesLanguageCorrection = usesLanguageCorrection;
    configuration.automaticallyDetectsLanguage = automaticallyDetectsLanguage;
    configuration.minimumTextHeight = minimumTextHeightFraction;
    configuration.regionOfInterest = regionOfInterest;
    configuration.computeDevices = computeDevices_;
    return configuration;
}

std::string_view description(RecognizeTextRequest::Revision revision) {
    switch (revision) {
        case RecognizeTextRequest::Revision::revision3: return "revision3";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

}  // namespace platform::vision
