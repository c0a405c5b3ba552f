#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane {

// The record of one recognition run: one entry per attempt, filled in while the attempt
// is configured and run. Owned by the run that made it; not shared between threads.
class RecognitionTrace {
public:
    RecognitionTrace(std::string routeLetters, const std::string& configurationText,
                     std::optional<std::span<const std::uint8_t>> imageData,
                     const platform::Clock& clock = platform::systemClock());
    RecognitionTrace(const RecognitionTrace&) = delete;
    RecognitionTrace& operator=(const RecognitionTrace&) = delete;

    std::string incidentID;
    platform::Date createdAt;
    std::string route;
    std::string configuration;  // ends with the "Image dimensions: " line
    std::vector<RecognitionDiagnostics::Attempt> attempts;
    std::optional<double> attemptStartedAt;  // system uptime, seconds

    void beginAttempt(TextRecognitionRecovery::Backend backend);
    void markRecognition();
    void recordFailure(const platform::Error& error);
    void finishAttempt(const std::string& state);
    void finishWithText() { finishAttempt("O"); }
    void finishWithoutText() { finishAttempt("N"); }

    // Stores the time since `startUptime` in `attempt`, in whole milliseconds, never negative.
    void attemptElapsedMilliseconds(RecognitionDiagnostics::Attempt& attempt, double startUptime) const;

    // The diagnostics of the run so far, with fresh hardware and model-cache snapshots.
    RecognitionDiagnostics makeDiagnostics(const platform::Error* error) const;

private:
    const platform::Clock& clock_;
};

}  // namespace corvane
