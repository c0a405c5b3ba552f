#pragma once

#include "TextRecognitionSupport/cache/LaunchPreparation.h"
#include "TextRecognitionSupport/cache/RestartError.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunningInstances.h"

#include <functional>
#include <optional>

// The relaunch of the program, optionally with a cache reset that the new instance carries
// out; the preparation of every launch, which carries out such a reset; and their log.
namespace corvane::ApplicationRestart {

// The channel of the preparation and the relaunch: the main bundle's identifier ("Corvane"
// without one), category "ApplicationRestart".
const platform::Logger& logger();

// Registers this process among the running instances of the program, so that an instance
// started later (a relaunch) waits for this one to end before it touches the model cache;
// the files left by instances that ended are removed first.
// Keep the result for the life of the process. A failure is logged and gives nothing: the
// program still runs, and only a later relaunch can no longer see it.
std::optional<platform::InstanceRegistration> registerRunningInstance();

// Runs the launch preparation once per process (main thread). Every caller, whenever it
// asks, gets the one result through `completion`, on the main thread, after this returns.
void prepareLaunch(LaunchCompletion completion);

// Relaunches the program (main thread): with `resetCache`, first leaves a request that the
// new instance empties the model cache; then starts a new instance of this executable in a
// session of its own and asks this application to quit (platform::terminateApplication).
// Returns at once, before any of it. On success this process is quitting and `onFailure`
// never runs. Otherwise `onFailure` gets, on the main thread, one of: the store's error or
// CacheResetError::resetInProgress (nothing else was done); the POSIX error of a failed
// start; RestartError::noReplacementProcess; RestartError::terminationCancelled (this
// process did not quit, and the new instance was asked to quit and watched for about 3 s).
void restart(bool resetCache, std::function<void(platform::ErrorPtr)> onFailure);

// Removes the backup copy of the model cache (every build) when the copy can be named, then
// empties the model-cache folder. The first error is thrown. Blocks on the file system.
void resetRecognitionCache();

// Logs "OCR cache reset preparation failed" with the error's domain and code.
void logPreparationFailure(const platform::Error& error);

}  // namespace corvane::ApplicationRestart
