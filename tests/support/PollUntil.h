#pragma once

#include <chrono>
#include <thread>

namespace corvane::test {

// Asks `done` until it holds, pausing `pause` between two asks; false once `limit` has
// passed without it. The last ask comes after the limit, so that a wait that ends just in
// time is not taken for one that never ended. The limit only keeps a broken test from
// hanging: make it far longer than the wait ever takes.
template <typename Predicate>
bool pollUntil(Predicate&& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const bool late = std::chrono::steady_clock::now() > deadline;
        if (done()) return true;
        if (late) return false;
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace corvane::test
