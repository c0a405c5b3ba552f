#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/ImageAnalyzer.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform::vision {

// An image analyzer for tests: each analysis takes the next scripted transcript, error or
// action (an empty transcript once the script has run out) and records the locales it was
// given.
class FakeImageAnalyzer final : public ImageAnalyzer {
public:
    // Runs in place of the analysis: returns a transcript or throws whatever it likes.
    using Action = std::function<std::string(std::stop_token stopToken)>;
    using Outcome = std::variant<std::string, ErrorPtr, Action>;

    void enqueue(Outcome outcome);
    void setSupportedLanguages(std::vector<std::string> languages);

    // The locales of every analysis so far, in order.
    std::vector<std::vector<std::string>> calls() const;
    std::size_t callCount() const;

    std::vector<std::string> supportedTextRecognitionLanguages() const override;
    std::string analyze(std::span<const std::uint8_t> imageData, const std::vector<std::string>& locales,
                        std::stop_token stopToken) override;

private:
    mutable std::mutex mutex_;
    std::deque<Outcome> script_;
    std::vector<std::string> languages_{"en-US", "zh-Hans", "zh-Hant", "ja-JP", "ko-KR"};
    std::vector<std::vector<std::string>> calls_;
};

}  // namespace platform::vision
