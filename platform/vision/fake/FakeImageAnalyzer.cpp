/*
 * Answers analyses from a queue of scripted outcomes and records the locales asked for; the image
 * bytes are ignored. One mutex guards the script, the record and the language list, and the
 * getters return copies made under it.
 */
#include "platform/vision/fake/FakeImageAnalyzer.h"

#include "platform/foundation/CancellationError.h"

namespace platform::vision {

void FakeImageAnalyzer::enqueue(Outcome outcome) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(outcome));
}

void FakeImageAnalyzer::setSupportedLanguages(std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    languages_ = std::move(languages);
}

std::vector<std::vector<std::string>> FakeImageAnalyzer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t FakeImageAnalyzer::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

std::vector<std::string> FakeImageAnalyzer::supportedTextRecognitionLanguages() const {
    std::lock_guard lock(mutex_);
    return languages_;
}

std::string FakeImageAnalyzer::analyze(std::span<const std::uint8_t>, const std::vector<std::string>& locales,
                                       std::stop_token stopToken) {
    // This comes before the recording, so a call that ends here by throwing is not counted and
    // leaves the next scripted outcome in place.
    checkCancellation(stopToken);
    // The result when the script is empty: an empty text, not an error.
    Outcome outcome = std::string();
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(locales);
        if (!script_.empty()) {
            outcome = std::move(script_.front());
            script_.pop_front();
        }
    }
    if (const auto* error = std::get_if<ErrorPtr>(&outcome)) (*error)->raise();
    if (const auto* action = std::get_if<Action>(&outcome)) return (*action)(std::move(stopToken));
    return std::get<std::string>(outcome);
}

}  // namespace platform::vision
