#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/ScopedOverride.h"
#include "platform/foundation/TimerHandle.h"

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// The main thread's executor: work posted from any thread runs later, one piece at a
// time, on the main thread; timers fire there too. State that belongs to the main thread
// is touched only from work run here.
//
// An implementation supplies three operations; the timers are built on postAfter(). On
// a Qt event loop that is, for example:
//   post:            QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection)
//   postAfter:       post a QTimer::singleShot of ceil<milliseconds>(delay), Qt::PreciseTimer
//                    (a coarse timer may fire early), with qApp as context
//   isCurrentThread: QThread::isMainThread()
class MainExecutor {
public:
    using Work = std::function<void()>;
    using Duration = std::chrono::nanoseconds;

    virtual ~MainExecutor() = default;

    // Queues `work` to run on the main thread after the work already queued. Any thread.
    virtual void post(Work work) = 0;

    // Queues `work` to run on the main thread once `delay` has passed on clock(), never
    // earlier. Any thread.
    virtual void postAfter(Duration delay, Work work) = 0;

    // Whether the calling thread is the main thread.
    virtual bool isCurrentThread() const = 0;

    // The clock the delays are measured on: the system's uptime unless a test says otherwise.
    virtual const Clock& clock() const { return systemClock(); }

    // A one-shot timer: `work` runs once on the main thread after `delay`, unless cancelled.
    TimerHandle schedule(Duration delay, Work work);

    // A repeating timer: `work` runs every `interval`, counted from its previous run,
    // until cancelled.
    TimerHandle scheduleRepeating(Duration interval, Work work);

private:
    void arm(Duration interval, std::shared_ptr<TimerHandle::State> state);
};

// The installed main executor. The application installs its own at start-up, before any
// other work; a call with none installed is a programming error and stops the process.
MainExecutor& mainExecutor();
void setMainExecutor(std::shared_ptr<MainExecutor> executor);
// Installs `executor` and returns the one it replaces.
std::shared_ptr<MainExecutor> exchangeMainExecutor(std::shared_ptr<MainExecutor> executor);

// True on the installed main executor's thread; false when none is installed.
bool isMainThread();

// The clock of the installed main executor, else the system's. Delays on worker threads
// wait on this clock as well, so that one manual clock drives every delay in a test.
const Clock& executorClock();

// Installs `executor` for the lifetime of the object, then puts the previous one back.
// For tests; no work of the previous executor may be in flight meanwhile.
using ScopedMainExecutor = ScopedOverride<std::shared_ptr<MainExecutor>, &exchangeMainExecutor>;

}  // namespace platform
