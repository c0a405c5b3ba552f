#pragma once

#include "platform/vision/Recognizer.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace corvane::test {

// A recognizer that only names itself: the cache is kept per recognizer build, and these
// tests need a build without an engine.
class NamedRecognizer final : public platform::vision::Recognizer {
public:
    explicit NamedRecognizer(std::optional<std::string> identity) : identity_(std::move(identity)) {}

    std::vector<int> supportedRevisions() const override { return {}; }
    std::vector<std::string> supportedLanguages(const platform::vision::RecognitionConfiguration&) const override {
        return {};
    }
    platform::vision::ComputeStageDevices supportedComputeStageDevices(
        const platform::vision::RecognitionConfiguration&) const override {
        return {};
    }
    std::vector<platform::vision::RecognizedTextObservation> recognize(
        std::span<const std::uint8_t>, const platform::vision::RecognitionConfiguration&, std::stop_token) override {
        return {};
    }
    std::optional<std::string> identity() const override { return identity_; }

private:
    std::optional<std::string> identity_;
};

// Makes a recognizer with this identity the default one for the lifetime of the object.
class ScopedRecognizerIdentity {
public:
    explicit ScopedRecognizerIdentity(std::optional<std::string> identity)
        : recognizer_(std::make_shared<NamedRecognizer>(std::move(identity))) {}

private:
    platform::vision::ScopedDefaultRecognizer recognizer_;
};

}  // namespace corvane::test
