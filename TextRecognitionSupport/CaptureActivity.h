#pragma once

#include "platform/foundation/TimerHandle.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class MainExecutor;
}

namespace corvane {

// The one capture-and-recognition operation in progress: its identifier, its phase and
// whether its reading has run long enough to show progress. It belongs to the main
// thread: every call is made there and the progress timer fires there, so there is no
// lock. Calls that do not fit the present state (busy, an older identifier, the wrong
// phase) are ignored without a word.
class CaptureActivity {
public:
    enum class Phase { idle, selecting, recognizing };

    static constexpr std::chrono::nanoseconds progressDelay{5'000'000'000};

    // `executor` runs the progress timer; without one, the installed main executor does.
    explicit CaptureActivity(platform::MainExecutor* executor = nullptr) : executor_(executor) {}
    ~CaptureActivity();
    CaptureActivity(const CaptureActivity&) = delete;
    CaptureActivity& operator=(const CaptureActivity&) = delete;

    // The process-wide record, made on first use and never destroyed.
    static CaptureActivity& shared();

    // Called with no argument after each change; the listener reads what it needs.
    std::function<void()> onChange;

    Phase phase() const { return phase_; }
    bool isShowingProgress() const { return isShowingProgress_; }
    const std::optional<std::string>& operationID() const { return operationID_; }
    bool isBusy() const { return operationID_.has_value(); }
    bool hasPendingProgress() const { return progressTask_.isActive(); }

    // Starts an operation and returns its identifier, or nothing while one runs.
    std::optional<std::string> beginSelection();

    // Moves the operation `id` from selecting to recognizing; with `showProgress`, raises
    // the progress flag if the reading is still going after progressDelay.
    void beginRecognition(const std::string& id, bool showProgress);

    // Stops a pending progress delay and takes the progress flag down.
    void hideProgress();

    // Ends the operation `id`, whatever its phase.
    void finish(const std::string& id);

private:
    platform::MainExecutor& executor() const;
    void showProgressIfStillReading(const std::string& id);
    void changed() const;

    platform::MainExecutor* executor_;
    Phase phase_ = Phase::idle;
    bool isShowingProgress_ = false;
    std::optional<std::string> operationID_;
    platform::TimerHandle progressTask_;
};

}  // namespace corvane
