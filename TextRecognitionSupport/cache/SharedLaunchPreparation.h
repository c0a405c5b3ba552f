#pragma once

#include "TextRecognitionSupport/cache/LaunchPreparation.h"

#include <functional>
#include <memory>

namespace corvane::ApplicationRestart {

// The launch preparation as one task per process: the first caller starts it, and every
// caller, before or after it ends, gets its one result. Main thread only.
class SharedLaunchPreparation {
public:
    // Runs the preparation and calls its argument once with the result, on the main thread.
    using Body = std::function<void(LaunchCompletion)>;

    explicit SharedLaunchPreparation(Body body);

    // `completion` gets the result on the main thread, always after this call returns: the
    // first call posts the body to the main executor, a call after the end posts the
    // stored result.
    void await(LaunchCompletion completion);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace corvane::ApplicationRestart
