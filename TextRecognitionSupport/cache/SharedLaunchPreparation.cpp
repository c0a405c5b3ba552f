/*
 * Runs one asynchronous body for many callers and hands its result to each. Callers queue until
 * the body reports; later ones get the stored result. The posted task and the body's callback
 * share ownership of the state, so it can outlive this object.
 */
#include "TextRecognitionSupport/cache/SharedLaunchPreparation.h"

#include "platform/foundation/MainExecutor.h"

#include <optional>
#include <vector>

namespace corvane::ApplicationRestart {

struct SharedLaunchPreparation::State {
    Body body;
    bool started = false;
    std::optional<LaunchPreparation> result;
    std::vector<LaunchCompletion> waiting;

    void deliver(const LaunchPreparation& preparation) {
        // Stored before the callbacks run, so a completion that calls await again takes the
        // stored-result path.
        result = preparation;
        auto callers = std::move(waiting);
        waiting.clear();
        for (const auto& completion : callers) completion(preparation);
    }
};

SharedLaunchPreparation::SharedLaunchPreparation(Body body) : state_(std::make_shared<State>()) {
    state_->body = std::move(body);
}

void SharedLaunchPreparation::await(LaunchCompletion completion) {
    if (state_->result) {
        platform::mainExecutor().post(
            [result = *state_->result, completion = std::move(completion)] { completion(result); });
        return;
    }
    // Queued before the started check, so the first caller is served too.
    state_->waiting.push_back(std::move(completion));
    if (state_->started) return;
    state_->started = true;
    platform::mainExecutor().post([state = state_] {
        state->body([state](const LaunchPreparation& preparation) { state->deliver(preparation); });
    });
}

}  // namespace corvane::ApplicationRestart
