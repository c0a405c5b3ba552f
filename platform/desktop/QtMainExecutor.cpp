#include "platform/desktop/QtMainExecutor.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform::desktop {

void QtMainExecutor::post(Work work) {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) return;
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

// The timer is started on the main thread itself: a timer cannot be started from another
// thread. A precise timer, because a coarse one may fire up to 5 % early and a delay must
// never end early; Qt's timers run on the monotonic clock, as systemUptime() does.
void QtMainExecutor::postAfter(Duration delay, Work work) {
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(delay);
    post([milliseconds, work = std::move(work)]() mutable {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, QCoreApplication::instance(), std::move(work));
    });
}

bool QtMainExecutor::isCurrentThread() const {
    const auto* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace platform::desktop
