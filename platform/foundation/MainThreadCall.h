#pragma once

#include "platform/foundation/CancellationError.h"
#include "platform/foundation/MainExecutor.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>

namespace platform {

// The stop of every wait of onMainThread, now and later: once the main thread runs no more
// posted work (its event loop has returned, or the process is in exit()), a worker waiting
// for it would wait for ever, and the main thread waits for the workers on its way out.
std::stop_token mainThreadCallsStop();
// Stops them. Main thread, on the way out, before it waits for the workers. Not undone.
void stopMainThreadCalls();

// Runs `work` on the main thread and blocks the calling worker until it has run, then
// returns its result or rethrows its error. On the main thread itself it runs at once.
// A worker task uses it to touch main-thread state between its blocking steps. Throws
// CancellationError when `token` is stopped before the work has run, or the main thread
// has stopped taking such calls (stopMainThreadCalls); the work may then still run later,
// so it must own what it touches.
template <typename Work>
std::invoke_result_t<Work&> onMainThread(Work work, const std::stop_token& token = {}) {
    using Result = std::invoke_result_t<Work&>;
    if (isMainThread()) return work();

    struct Shared {
        std::mutex mutex;
        std::condition_variable_any ready;
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
    };
    auto shared = std::make_shared<Shared>();
    mainExecutor().post([shared, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                shared->value.emplace(work());
            }
        } catch (...) {
            shared->error = std::current_exception();
        }
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->ready.notify_all();
    });

    const auto wake = [&shared] {
        const std::lock_guard lock(shared->mutex);
        shared->ready.notify_all();
    };
    const auto quit = mainThreadCallsStop();
    const std::stop_callback wakeOnStop(token, wake);
    const std::stop_callback wakeOnQuit(quit, wake);
    std::unique_lock lock(shared->mutex);
    shared->ready.wait(lock, [&] { return shared->done || token.stop_requested() || quit.stop_requested(); });
    if (!shared->done) throw CancellationError();
    if (shared->error) std::rethrow_exception(shared->error);
    if constexpr (!std::is_void_v<Result>) return std::move(*shared->value);
}

}  // namespace platform
