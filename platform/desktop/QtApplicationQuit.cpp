/*
 * Queues the quit as an event for the application object and returns before it runs; without one,
 * nothing is queued.
 */
#include "platform/desktop/QtApplicationQuit.h"

#include <QCoreApplication>

namespace platform::desktop {

bool quitApplicationSoon() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) return false;
    QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}

}  // namespace platform::desktop
