#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <ostream>

namespace corvane::ApplicationRestart {

// What the launch preparation found; it decides the rest of the start-up.
struct LaunchPreparation {
    enum class Kind {
        cacheResetFailed,  // a request was found but the reset failed, or it was stale and
                           // discarded: tell the user (with `error`) and go on
        aborted,           // the preparation could not decide (lock, file, wait): tell the
                           // user (with `error`) and quit
        ready,             // nothing pending, or the reset is done: go on
        cancelled,         // the instance that relaunched did not quit after all and withdrew
                           // its request: quit without a word
    };

    Kind kind = Kind::ready;
    platform::ErrorPtr error;  // for cacheResetFailed and aborted

    static LaunchPreparation ready() { return {Kind::ready, nullptr}; }
    static LaunchPreparation cancelled() { return {Kind::cancelled, nullptr}; }
    static LaunchPreparation aborted(platform::ErrorPtr error) { return {Kind::aborted, std::move(error)}; }
    static LaunchPreparation cacheResetFailed(platform::ErrorPtr error) {
        return {Kind::cacheResetFailed, std::move(error)};
    }
};

// Receives the preparation's result on the main thread.
using LaunchCompletion = std::function<void(const LaunchPreparation&)>;

const char* kindName(LaunchPreparation::Kind kind);

// "ready", "cancelled", or the kind with the error's domain and code.
std::ostream& operator<<(std::ostream& out, const LaunchPreparation& preparation);

}  // namespace corvane::ApplicationRestart
