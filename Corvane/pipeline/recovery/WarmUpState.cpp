/*
 * Keeps the state in one function-local static; a reset cancels the timers first, as a retry left
 * armed would act on the fresh state.
 */
#include "Corvane/pipeline/recovery/WarmUpState.h"

namespace corvane::pipeline::TextRecognition {

WarmUpState& state() {
    static WarmUpState shared;
    return shared;
}

void resetState() {
    auto& current = state();
    if (current.warmUpRetryTask) current.warmUpRetryTask->cancel();
    if (current.cacheMonitorTask) current.cacheMonitorTask->cancel();
    current = WarmUpState{};
}

}  // namespace corvane::pipeline::TextRecognition
