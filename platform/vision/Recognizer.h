#pragma once

#include "platform/foundation/ScopedOverride.h"
#include "platform/vision/ComputeDevice.h"
#include "platform/vision/RecognitionConfiguration.h"
#include "platform/vision/RecognizedTextObservation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace platform::vision {

// The text recognizer behind every request: the one seam between the request types and
// a recognition engine (Tesseract in the program, a scripted fake in tests).
//
// Failures are thrown as platform::Error values in the Foundation form, with the codes of
// VNError.h where one fits. Calls may come from several threads; an implementation
// serializes whatever it must.
class Recognizer {
public:
    virtual ~Recognizer() = default;

    // The revisions this recognizer runs, ascending.
    virtual std::vector<int> supportedRevisions() const = 0;

    // The revision a new older request starts with: the newest supported one (revision 3
    // when none is).
    virtual int defaultRevision() const;

    // The languages it recognizes with the configuration's revision and level, as BCP-47
    // identifiers in its own order. Throws when it cannot tell.
    virtual std::vector<std::string> supportedLanguages(const RecognitionConfiguration& configuration) const = 0;

    // For each compute stage of a request with this configuration, the devices that can
    // run it, in order of preference. A recognizer without a choice of hardware reports
    // the main processor alone for each of its stages. Throws when it cannot tell.
    virtual ComputeStageDevices supportedComputeStageDevices(const RecognitionConfiguration& configuration) const = 0;

    // Recognizes the text in encoded image data (the bytes of an image file). Returns the
    // observations in reading order, or throws. When `stopToken` is stopped while it works,
    // it throws platform::CancellationError (a back end that cannot stop early finishes
    // and returns its result).
    virtual std::vector<RecognizedTextObservation> recognize(std::span<const std::uint8_t> imageData,
                                                             const RecognitionConfiguration& configuration,
                                                             std::stop_token stopToken) = 0;

    // Names this engine and the models it reads with: a short text that changes whenever
    // either does (a new engine version; a model added, removed or replaced), made of ASCII
    // letters, digits, ".", "-" and "_" only. None when it cannot be read (the default, for
    // a recognizer without models). It may look at the disk, so call it off the main thread.
    // Never throws.
    virtual std::optional<std::string> identity() const;
};

// Runs `recognizer` the way a request does: a revision it does not run fails with
// VNErrorUnsupportedRevision, a pinned stage it does not have with
// VNErrorUnsupportedComputeStage, a pinned device that cannot run its stage with
// VNErrorUnsupportedComputeDevice; otherwise it recognizes.
std::vector<RecognizedTextObservation> performRecognition(Recognizer& recognizer,
                                                          std::span<const std::uint8_t> imageData,
                                                          const RecognitionConfiguration& configuration,
                                                          std::stop_token stopToken);

// The recognizer that requests made without one use. The application sets it at start-up;
// until then it is one that supports nothing and fails every request with
// VNErrorUnsupportedRequest.
std::shared_ptr<Recognizer> defaultRecognizer();
void setDefaultRecognizer(std::shared_ptr<Recognizer> recognizer);
// Sets the default recognizer (none: the one that supports nothing) and returns the one it
// replaces.
std::shared_ptr<Recognizer> exchangeDefaultRecognizer(std::shared_ptr<Recognizer> recognizer);

// Replaces the default recognizer for the lifetime of the object (tests).
using ScopedDefaultRecognizer = ScopedOverride<std::shared_ptr<Recognizer>, &exchangeDefaultRecognizer>;

}  // namespace platform::vision
