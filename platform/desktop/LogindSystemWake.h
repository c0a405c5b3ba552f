#pragma once

#include "platform/desktop/SystemWake.h"

#include <QObject>

#include <vector>

namespace platform::desktop {

// Wakes from logind's PrepareForSleep(false) signal on the system bus. Without a system bus
// (a container, a session without logind) no wake is ever seen; the first observer added
// then says so in the log, once.
class LogindSystemWake final : public QObject, public SystemWake {
    Q_OBJECT
public:
    LogindSystemWake();

    void observeWake(std::function<void()> observer) override;

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    bool connected_ = false;
    std::vector<std::function<void()>> observers_;
};

}  // namespace platform::desktop
