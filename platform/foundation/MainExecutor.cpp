#include "platform/foundation/MainExecutor.h"

#include "platform/foundation/ProcessSlot.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

ProcessSlot<std::shared_ptr<MainExecutor>>& installed() {
    static ProcessSlot<std::shared_ptr<MainExecutor>> executor;
    return executor;
}

// The slot keeps the executor alive until the next install, and an install may not happen
// while work of the installed one is in flight; so the raw pointer stays good for the caller.
MainExecutor* currentInstalled() { return installed().current().get(); }

}  // namespace

TimerHandle MainExecutor::schedule(Duration delay, Work work) {
    auto state = std::make_shared<TimerHandle::State>(std::move(work), false);
    postAfter(delay, [state] { state->fire(); });
    return TimerHandle(state);
}

TimerHandle MainExecutor::scheduleRepeating(Duration interval, Work work) {
    auto state = std::make_shared<TimerHandle::State>(std::move(work), true);
    arm(interval, state);
    return TimerHandle(state);
}

void MainExecutor::arm(Duration interval, std::shared_ptr<TimerHandle::State> state) {
    // The executor outlives the work it holds, so the work may refer back to it.
    postAfter(interval, [this, interval, state] {
        if (state->fire()) arm(interval, state);
    });
}

MainExecutor& mainExecutor() {
    MainExecutor* executor = currentInstalled();
    if (executor == nullptr) {
        std::fputs("Corvane: work was sent to the main thread before a main executor was installed\n", stderr);
        std::abort();
    }
    return *executor;
}

void setMainExecutor(std::shared_ptr<MainExecutor> executor) { installed().install(std::move(executor)); }

std::shared_ptr<MainExecutor> exchangeMainExecutor(std::shared_ptr<MainExecutor> executor) {
    return installed().exchange(std::move(executor));
}

bool isMainThread() {
    const MainExecutor* executor = currentInstalled();
    return executor != nullptr && executor->isCurrentThread();
}

const Clock& executorClock() {
    const MainExecutor* executor = currentInstalled();
    return executor != nullptr ? executor->clock() : systemClock();
}


}  // namespace platform
