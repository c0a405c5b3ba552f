#pragma once

#include "platform/foundation/PriorityClass.h"
#include "platform/foundation/TaskHandle.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace platform {

// Threads of one priority class that run submitted work, each piece with a stop token of
// its own. Work here may block (a reading waits at the execution gate and then runs for
// seconds), so a piece never waits for a free thread: when every thread is busy the pool
// starts another. Threads stay for later work; the pool is as large as the most work
// that ever ran at once.
class WorkerPool {
public:
    using Work = std::function<void(std::stop_token)>;

    explicit WorkerPool(PriorityClass priorityClass);

    // As stop().
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process-wide pool of a class, made on first use.
    static WorkerPool& shared(PriorityClass priorityClass);

    // Stops the token of all work still queued or running, then waits for the threads; from
    // then on the pool takes no work. Queued work does not start, and work submitted later
    // never does: their handles report a CancellationError. Later calls find nothing to do.
    // Never from one of the pool's own threads.
    void stop();

    // Stops every shared pool. The process calls it on its way out, before anything the
    // work reaches is destroyed: the pools themselves, made on first use, outlive whatever
    // was made after them, and their own destructors would wait for work that still uses it.
    static void stopShared();

    PriorityClass priorityClass() const { return priorityClass_; }

    TaskHandle submit(Work work);

    std::size_t threadCount() const;

private:
    struct Job {
        Work work;
        std::shared_ptr<TaskHandle::State> state;
    };

    // Stops the tokens and the queue without waiting for the threads.
    void requestStop();
    void runThread();
    void runJob(Job& job);

    PriorityClass priorityClass_;
    mutable std::mutex mutex_;
    std::condition_variable available_;
    std::deque<Job> queued_;
    std::vector<std::shared_ptr<TaskHandle::State>> running_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace platform
