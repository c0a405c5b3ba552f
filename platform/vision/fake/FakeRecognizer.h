#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/Recognizer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::vision {

// A recognizer for tests: each call to recognize takes the next scripted outcome, and every
// call is recorded with the configuration it was given. By default it runs revisions 1 to
// 3, supports "en-US", offers the main processor alone on both compute stages (like the
// Tesseract back end), names itself kFakeIdentity and finds no text once the script has
// run out.
class FakeRecognizer final : public Recognizer {
public:
    struct Call {
        RecognitionConfiguration configuration;
        std::vector<std::uint8_t> imageData;
    };

    // Runs in place of recognition: returns observations or throws.
    using Action = std::function<std::vector<RecognizedTextObservation>(const Call& call, std::stop_token stopToken)>;
    using Outcome = std::variant<std::vector<RecognizedTextObservation>, ErrorPtr, Action>;

    // Appends outcomes to the script, in call order.
    void enqueue(Outcome outcome);
    void enqueueLines(const std::vector<std::string>& texts);
    void enqueueError(ErrorPtr error);

    // What a call gets once the script has run out.
    void setFallbackOutcome(Outcome outcome);

    void setSupportedRevisions(std::vector<int> revisions);
    void setSupportedLanguages(std::vector<std::string> languages);
    // Languages for one revision and level only; the others keep the general list.
    void setSupportedLanguages(int revision, RecognitionLevel level, std::vector<std::string> languages);
    void setSupportedLanguagesError(ErrorPtr error);
    void setComputeStageDevices(ComputeStageDevices devices);
    void setComputeStageDevicesError(ErrorPtr error);
    // None: a recognizer whose identity cannot be read.
    void setIdentity(std::optional<std::string> identity);

    static constexpr const char* kFakeIdentity = "fake-recognizer-1";

    std::vector<Call> calls() const;
    std::size_t callCount() const;

    // Observations with one candidate each, stacked from the top of the image downwards.
    static std::vector<RecognizedTextObservation> observations(const std::vector<std::string>& texts);

    std::vector<int> supportedRevisions() const override;
    std::vector<std::string> supportedLanguages(const RecognitionConfiguration& configuration) const override;
    ComputeStageDevices supportedComputeStageDevices(const RecognitionConfiguration& configuration) const override;
    std::vector<RecognizedTextObservation> recognize(std::span<const std::uint8_t> imageData,
                                                     const RecognitionConfiguration& configuration,
                                                     std::stop_token stopToken) override;
    std::optional<std::string> identity() const override;

private:
    Outcome nextOutcome();

    mutable std::mutex mutex_;
    std::vector<Outcome> script_;
    std::size_t nextIndex_ = 0;
    Outcome fallback_ = std::vector<RecognizedTextObservation>{};
    std::vector<int> revisions_{1, 2, 3};
    std::vector<std::string> languages_{"en-US"};
    std::map<std::pair<int, RecognitionLevel>, std::vector<std::string>> languagesByModel_;
    ErrorPtr languagesError_;
    ComputeStageDevices devices_{{ComputeStage::main, {ComputeDevice::cpu()}},
                                 {ComputeStage::postProcessing, {ComputeDevice::cpu()}}};
    ErrorPtr devicesError_;
    std::optional<std::string> identity_ = kFakeIdentity;
    std::vector<Call> calls_;
};

}  // namespace platform::vision
