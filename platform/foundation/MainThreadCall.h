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

// Runs `work` on the main thread and blocks the calling worker until it has run, then
// returns its result or rethrows its error. On the main thread itself it runs at once.
// A worker task uses it to touch main-thread state between its blocking steps. Throws
// CancellationError when `token` is stopped before the work has run; the work may then
// still run later, so it must own what it touches.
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

    std::unique_lock lock(shared->mutex);
    std::stop_token stop = token;
    if (!shared->ready.wait(lock, stop, [&] { return shared->done; })) throw CancellationError();
    if (shared->error) std::rethrow_exception(shared->error);
    if constexpr (!std::is_void_v<Result>) return std::move(*shared->value);
}

}  // namespace platform
