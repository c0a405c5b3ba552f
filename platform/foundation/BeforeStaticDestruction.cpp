/*
 * Keeps a per-thread stack of callbacks that a thread_local object's destructor runs, last added
 * first, when the thread ends or calls exit().
 */
#include "platform/foundation/BeforeStaticDestruction.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

class Steps {
public:
    Steps() = default;
    Steps(const Steps&) = delete;
    Steps& operator=(const Steps&) = delete;
    ~Steps() {
        while (!steps_.empty()) {
            // Moved out and popped before the call, so the list no longer holds a step that is
            // running.
            const auto step = std::move(steps_.back());
            steps_.pop_back();
            step();
        }
    }

    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace

void runBeforeStaticDestruction(std::function<void()> step) {
    thread_local Steps steps;
    steps.add(std::move(step));
}

}  // namespace platform
