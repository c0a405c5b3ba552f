/*
 * Subscribes at construction to logind's sleep signal on the system bus and calls the observers,
 * in the order they were added, at each wake. Whether the subscription succeeded is kept for the
 * log note.
 */
#include "platform/desktop/LogindSystemWake.h"

#include "platform/foundation/Log.h"

#include <QDBusConnection>

namespace platform::desktop {

LogindSystemWake::LogindSystemWake() {
    auto bus = QDBusConnection::systemBus();
    connected_ = bus.isConnected() &&
                 bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

void LogindSystemWake::observeWake(std::function<void()> observer) {
    if (!connected_ && observers_.empty()) {
        Logger::forCategory("SystemWake").notice({"No system bus with logind: wakes from sleep go unnoticed"});
    }
    observers_.push_back(std::move(observer));
}

void LogindSystemWake::prepareForSleep(bool goingToSleep) {
    // The signal comes with true before the sleep and with false after it; the latter is the wake.
    if (goingToSleep) return;
    for (const auto& observer : observers_) observer();
}

}  // namespace platform::desktop
