#pragma once

#include "platform/desktop/ScreenReaderStatus.h"

#include <QDBusConnection>

namespace platform::desktop {

// The screen-reader flag of the accessibility bus: the property ScreenReaderEnabled of
// org.a11y.Status on the session bus's org.a11y.Bus (Orca sets it while it runs). False when
// the bus or the service is absent; the service is not started for the question.
class AtSpiScreenReaderStatus final : public ScreenReaderStatus {
public:
    explicit AtSpiScreenReaderStatus(QDBusConnection bus = QDBusConnection::sessionBus(), int timeoutMilliseconds = 500);

    bool isScreenReaderRunning() const override;

private:
    QDBusConnection bus_;
    int timeoutMilliseconds_;
};

}  // namespace platform::desktop
