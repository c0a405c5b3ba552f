/*
 * Checks a request against a recognizer before running it, and holds the default recognizer shared
 * by the whole process. performRecognition first checks the revision, then any pinned devices, and
 * only then hands over the image, so a failed check throws before recognition starts. The
 * functions that get, set and exchange the default all go through the single slot in defaultSlot.
 */
#include "platform/vision/Recognizer.h"

#include "platform/foundation/ProcessSlot.h"
#include "platform/vision/VNError.h"

#include <algorithm>
#include <utility>

namespace platform::vision {
namespace {

constexpr const char* kNoRecognizer = "No text recognizer is available";

// Stands in until the application sets its recognizer, so that a request made too early
// fails in the ordinary way instead of crashing.
class UnavailableRecognizer final : public Recognizer {
public:
    std::vector<int> supportedRevisions() const override { return {}; }
    std::vector<std::string> supportedLanguages(const RecognitionConfiguration&) const override {
        throwVNError(VNErrorUnsupportedRequest, kNoRecognizer);
    }
    ComputeStageDevices supportedComputeStageDevices(const RecognitionConfiguration&) const override {
        throwVNError(VNErrorUnsupportedRequest, kNoRecognizer);
    }
    std::vector<RecognizedTextObservation> recognize(std::span<const std::uint8_t>, const RecognitionConfiguration&,
                                                     std::stop_token) override {
        throwVNError(VNErrorUnsupportedRequest, kNoRecognizer);
    }
};

// A function-local static is built on the first call, so the slot is ready even for callers that
// run during static initialization, and concurrent first calls still build it once.
ProcessSlot<std::shared_ptr<Recognizer>>& defaultSlot() {
    static ProcessSlot<std::shared_ptr<Recognizer>> recognizer{
        []() -> std::shared_ptr<Recognizer> { return std::make_shared<UnavailableRecognizer>(); }};
    return recognizer;
}

void checkRevision(const Recognizer& recognizer, int revision) {
    const auto revisions = recognizer.supportedRevisions();
    if (std::find(revisions.begin(), revisions.end(), revision) == revisions.end()) {
        throwVNError(VNErrorUnsupportedRevision, "Revision " + std::to_string(revision) + " is not supported");
    }
}

// Without pins it returns before asking for devices: that query may throw when the recognizer
// cannot tell, and an unpinned request must not fail because of it. The first bad pin ends the
// loop. If a stage lists devices A and B, a pin to C gives the device error; a pin on an unlisted
// stage gives the stage error.
void checkComputeDevices(const Recognizer& recognizer, const RecognitionConfiguration& configuration) {
    if (configuration.computeDevices.empty()) return;
    const auto supported = recognizer.supportedComputeStageDevices(configuration);
    for (const auto& [stage, device] : configuration.computeDevices) {
        const auto found = supported.find(stage);
        if (found == supported.end()) {
            throwVNError(VNErrorUnsupportedComputeStage,
                         "Compute stage " + std::string(description(stage)) + " is not supported");
        }
        if (std::find(found->second.begin(), found->second.end(), device) == found->second.end()) {
            throwVNError(VNErrorUnsupportedComputeDevice, "Compute device " + device.name +
                                                              " cannot run stage " + std::string(description(stage)));
        }
    }
}

}  // namespace

// Takes the largest revision rather than the last, so 1, 3, 2 would still give 3. The empty case
// must return first, because max_element would then yield the end iterator, which cannot be
// dereferenced.
int Recognizer::defaultRevision() const {
    const auto revisions = supportedRevisions();
    if (revisions.empty()) return VNRecognizeTextRequestRevision3;
    return *std::max_element(revisions.begin(), revisions.end());
}

std::optional<std::string> Recognizer::identity() const { return std::nullopt; }

std::vector<RecognizedTextObservation> performRecognition(Recognizer& recognizer,
                                                          std::span<const std::uint8_t> imageData,
                                                          const RecognitionConfiguration& configuration,
                                                          std::stop_token stopToken) {
    // The revision goes first because the device query below receives the same configuration,
    // revision included.
    checkRevision(recognizer, configuration.revision);
    checkComputeDevices(recognizer, configuration);
    return recognizer.recognize(imageData, configuration, std::move(stopToken));
}

std::shared_ptr<Recognizer> defaultRecognizer() { return defaultSlot().current(); }

void setDefaultRecognizer(std::shared_ptr<Recognizer> recognizer) { defaultSlot().install(std::move(recognizer)); }

std::shared_ptr<Recognizer> exchangeDefaultRecognizer(std::shared_ptr<Recognizer> recognizer) {
    return defaultSlot().exchange(std::move(recognizer));
}


}  // namespace platform::vision
