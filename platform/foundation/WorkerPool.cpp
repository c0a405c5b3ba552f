#include "platform/foundation/WorkerPool.h"

#include "platform/foundation/CancellationError.h"

#include <algorithm>
#include <array>
#include <pthread.h>

namespace platform {
namespace {

// Thread names are cut to 15 characters by the kernel.
const char* threadName(PriorityClass priorityClass) {
    switch (priorityClass) {
    case PriorityClass::userInteractive: return "w-interactive";
    case PriorityClass::userInitiated: return "w-userInitiated";
    case PriorityClass::standard: return "w-default";
    case PriorityClass::utility: return "w-utility";
    case PriorityClass::background: return "w-background";
    case PriorityClass::unspecified: break;
    }
    return "w-unspecified";
}

std::exception_ptr cancelled() { return std::make_exception_ptr(CancellationError()); }

}  // namespace

WorkerPool::WorkerPool(PriorityClass priorityClass) : priorityClass_(priorityClass) {}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::stop() {
    requestStop();
    std::vector<std::thread> threads;
    {
        // No thread is added once stopping: submit() refuses work from then on.
        const std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
}

void WorkerPool::requestStop() {
    std::deque<Job> unstarted;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        unstarted.swap(queued_);
        for (const auto& state : running_) state->requestStop();
    }
    available_.notify_all();
    for (auto& job : unstarted) {
        job.state->requestStop();
        job.state->finish(cancelled());
    }
}

namespace {

std::array<WorkerPool, 6>& sharedPools() {
    static std::array<WorkerPool, 6> pools{
        WorkerPool(PriorityClass::unspecified), WorkerPool(PriorityClass::userInteractive),
        WorkerPool(PriorityClass::userInitiated), WorkerPool(PriorityClass::standard),
        WorkerPool(PriorityClass::utility), WorkerPool(PriorityClass::background)};
    return pools;
}

}  // namespace

WorkerPool& WorkerPool::shared(PriorityClass priorityClass) {
    return sharedPools().at(static_cast<std::size_t>(priorityClass));
}

// The stop tokens of every pool first, then the waits: work on one pool may wait for work
// on another, and all of it ends the sooner.
void WorkerPool::stopShared() {
    auto& pools = sharedPools();
    for (auto& pool : pools) pool.requestStop();
    for (auto& pool : pools) pool.stop();
}

TaskHandle WorkerPool::submit(Work work) {
    auto state = std::make_shared<TaskHandle::State>();
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            state->requestStop();
            state->finish(cancelled());
            return TaskHandle(state);
        }
        queued_.push_back(Job{std::move(work), state});
        // Each idle thread takes one queued piece; anything beyond them needs a new thread.
        if (queued_.size() > idle_) threads_.emplace_back([this] { runThread(); });
    }
    available_.notify_one();
    return TaskHandle(state);
}

std::size_t WorkerPool::threadCount() const {
    const std::lock_guard lock(mutex_);
    return threads_.size();
}

void WorkerPool::runThread() {
    setCurrentPriorityClass(priorityClass_);
    pthread_setname_np(pthread_self(), threadName(priorityClass_));
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        available_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        --idle_;
        if (queued_.empty()) return;  // stopping
        Job job = std::move(queued_.front());
        queued_.pop_front();
        running_.push_back(job.state);
        lock.unlock();
        runJob(job);
        lock.lock();
        std::erase(running_, job.state);
    }
}

void WorkerPool::runJob(Job& job) {
    std::exception_ptr error;
    try {
        job.work(job.state->token());
    } catch (...) {
        error = std::current_exception();
    }
    job.work = nullptr;  // drop what the work holds before anyone waiting wakes
    job.state->finish(std::move(error));
}

}  // namespace platform
