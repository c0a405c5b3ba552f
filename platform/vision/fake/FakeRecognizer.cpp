/*
 * Plays back scripted outcomes in place of real text recognition and remembers what it was asked.
 * Tests fill the script and the answers about supported features through the setters; recognize
 * then records the call, takes the next outcome and returns it, raises it or runs it. One mutex
 * guards all this shared state, so a test may go on changing it while other threads recognize.
 */
#include "platform/vision/fake/FakeRecognizer.h"

namespace platform::vision {

void FakeRecognizer::enqueue(Outcome outcome) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(outcome));
}

void FakeRecognizer::enqueueLines(const std::vector<std::string>& texts) { enqueue(observations(texts)); }

void FakeRecognizer::enqueueError(ErrorPtr error) { enqueue(std::move(error)); }

void FakeRecognizer::setFallbackOutcome(Outcome outcome) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(outcome);
}

void FakeRecognizer::setSupportedRevisions(std::vector<int> revisions) {
    std::lock_guard lock(mutex_);
    revisions_ = std::move(revisions);
}

void FakeRecognizer::setSupportedLanguages(std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    languages_ = std::move(languages);
}

void FakeRecognizer::setSupportedLanguages(int revision, RecognitionLevel level, std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    languagesByModel_[{revision, level}] = std::move(languages);
}

void FakeRecognizer::setSupportedLanguagesError(ErrorPtr error) {
    std::lock_guard lock(mutex_);
    languagesError_ = std::move(error);
}

void FakeRecognizer::setComputeStageDevices(ComputeStageDevices devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

void FakeRecognizer::setComputeStageDevicesError(ErrorPtr error) {
    std::lock_guard lock(mutex_);
    devicesError_ = std::move(error);
}

std::vector<FakeRecognizer::Call> FakeRecognizer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t FakeRecognizer::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

std::vector<RecognizedTextObservation> FakeRecognizer::observations(const std::vector<std::string>& texts) {
    std::vector<RecognizedTextObservation> result;
    // An empty list skips the division and gives no observations.
    const double height = texts.empty() ? 0.0 : 1.0 / static_cast<double>(texts.size());
    for (std::size_t index = 0; index < texts.size(); ++index) {
        RecognizedTextObservation observation;
        observation.candidates.push_back({texts[index], 1.0F});
        observation.confidence = 1.0F;
        // Boxes are measured from the bottom edge, so the first text gets the highest one: with
        // four texts the height is 0.25, the first box starts at 0.75 and the last at 0.
        observation.boundingBox = {0.0, 1.0 - height * static_cast<double>(index + 1), 1.0, height};
        result.push_back(std::move(observation));
    }
    return result;
}

void FakeRecognizer::setIdentity(std::optional<std::string> identity) {
    std::lock_guard lock(mutex_);
    identity_ = std::move(identity);
}

std::optional<std::string> FakeRecognizer::identity() const {
    std::lock_guard lock(mutex_);
    return identity_;
}

std::vector<int> FakeRecognizer::supportedRevisions() const {
    std::lock_guard lock(mutex_);
    return revisions_;
}

std::vector<std::string> FakeRecognizer::supportedLanguages(const RecognitionConfiguration& configuration) const {
    std::lock_guard lock(mutex_);
    // A set error wins over both language lists and is raised on each query until it is replaced.
    if (languagesError_) languagesError_->raise();
    // An entry for this exact revision and level wins even when its list is empty; only a missing
    // entry falls back to the general list.
    const auto found = languagesByModel_.find({configuration.revision, configuration.level});
    return found != languagesByModel_.end() ? found->second : languages_;
}

ComputeStageDevices FakeRecognizer::supportedComputeStageDevices(const RecognitionConfiguration&) const {
    std::lock_guard lock(mutex_);
    if (devicesError_) devicesError_->raise();
    return devices_;
}

std::vector<RecognizedTextObservation> FakeRecognizer::recognize(std::span<const std::uint8_t> imageData,
                                                                 const RecognitionConfiguration& configuration,
                                                                 std::stop_token stopToken) {
    // The span does not own its bytes, so the record keeps a copy that outlives the caller's
    // buffer.
    Call call{configuration, {imageData.begin(), imageData.end()}};
    Outcome outcome;
    {
        // Recording and taking the outcome share one lock, so concurrent calls are recorded in the
        // order they consume the script. The lock ends before the outcome is acted on: an action
        // may then call this object's own methods without deadlocking, or block without holding up
        // other threads.
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        outcome = nextOutcome();
    }
    if (auto* error = std::get_if<ErrorPtr>(&outcome)) (*error)->raise();
    if (auto* action = std::get_if<Action>(&outcome)) return (*action)(call, std::move(stopToken));
    return std::get<std::vector<RecognizedTextObservation>>(outcome);
}

FakeRecognizer::Outcome FakeRecognizer::nextOutcome() {
    // The caller must hold the mutex. The index stops at the end of the script, so an outcome
    // enqueued after fallbacks were served is still the next one taken.
    if (nextIndex_ < script_.size()) return script_[nextIndex_++];
    return fallback_;
}

}  // namespace platform::vision
