#pragma once

#include "platform/foundation/ProcessActivity.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

// Tells the system that the process is doing work the user asked for while a reading
// runs, without keeping the machine from idle sleep, and describes the priority of the
// calling thread for the traces.
namespace corvane::RecognitionActivity {

inline constexpr std::uint64_t activityOptions = platform::ActivityOptions::userInitiatedAllowingIdleSystemSleep;

// Runs `operation` on the calling thread inside a process activity named `reason`. The
// activity ends on every way out; the operation's result is returned and its error, a
// cancellation included, passes on unchanged.
template <class Operation>
std::invoke_result_t<Operation&> run(std::string reason, Operation&& operation) {
    const platform::ProcessActivity activity(activityOptions, std::move(reason));
    return operation();
}

// "threadQoS=<class name>; taskPriority=<raw value>" for the calling thread, for example
// "threadQoS=userInitiated; taskPriority=25". A thread has no task priority apart from its
// own class here, so both halves come from the thread's class.
std::string priorityDescription();

}  // namespace corvane::RecognitionActivity
