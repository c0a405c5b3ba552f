#pragma once

#include "tests/support/PollUntil.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

namespace corvane::test {

// Runs the Qt event loop (deferred deletions included) until `done` holds or `timeout`
// passes; returns whether it held.
template <typename Predicate>
bool processEventsUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return pollUntil(
        [&done] {
            if (done()) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return false;
        },
        timeout);
}

}  // namespace corvane::test
