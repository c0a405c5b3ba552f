#pragma once

#include "TextRecognitionSupport/cache/LaunchPreparation.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunningInstances.h"

#include <optional>

// The preparation of every launch, which carries out a cache reset that the previous
// instance asked for when it relaunched, and the log the relaunch shares with it.
namespace corvane::ApplicationRestart {

// The channel of the preparation and the relaunch: the main bundle's identifier ("Corvane"
// without one), category "ApplicationRestart".
const platform::Logger& logger();

// Registers this process among the running instances of the program, so that an instance
// started later (a relaunch) waits for this one to end before it touches the model cache.
// Keep the result for the life of the process. A failure is logged and gives nothing: the
// program still runs, and only a later relaunch can no longer see it.
std::optional<platform::InstanceRegistration> registerRunningInstance();

// Runs the launch preparation once per process (main thread). Every caller, whenever it
// asks, gets the one result through `completion`, on the main thread, after this returns.
void prepareLaunch(LaunchCompletion completion);

// Removes the backup copy of the model cache (every build) when the copy can be named, then
// empties the model-cache folder. The first error is thrown. Blocks on the file system.
void resetRecognitionCache();

// Logs "OCR cache reset preparation failed" with the error's domain and code.
void logPreparationFailure(const platform::Error& error);

}  // namespace corvane::ApplicationRestart
