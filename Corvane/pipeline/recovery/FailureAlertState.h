#pragma once

namespace corvane::pipeline::TextRecognition {

// What the failure alert and the relaunch keep between calls. It belongs to the main thread.
struct FailureAlertState {
    // The failure alert is on screen; further failures are only recorded meanwhile.
    bool isShowingFailureAlert = false;
    // A relaunch has begun and not failed (after a successful one the process ends).
    bool isRestarting = false;
};

// The process's state. Main thread.
FailureAlertState& failureAlertState();

// Shorthands for the fields of failureAlertState(). Main thread.
bool isShowingFailureAlert();
bool isRestarting();

// Starts over with a fresh state. For tests.
void resetFailureAlertState();

}  // namespace corvane::pipeline::TextRecognition
