#pragma once

#include "platform/foundation/Error.h"

#include <functional>

namespace corvane::pipeline::TextRecognition {

// Starts a new instance of the program, with the model cache emptied first when
// `resetCache`, and returns at once. When it works this process is on its way out; when it
// fails, `onFailure` runs on the main thread with the reason.
using Relauncher = std::function<void(bool resetCache, std::function<void(platform::ErrorPtr)> onFailure)>;

// Installs the relaunch; the program installs ApplicationRestart::restart at start-up. Until
// one is installed (or after an empty one), every relaunch fails at once. Main thread.
void setRelauncher(Relauncher relauncher);

// Relaunches the program, once at a time, with the global shortcuts off and the status
// button disabled meanwhile; returns at once, the relaunch starting on a later turn of the
// main loop. When it fails, both come back as they were and an alert says so: the cache
// alert when `clearCache`, else one that offers to quit. The reason itself is not shown.
// Main thread.
void restartApplication(bool clearCache);

}  // namespace corvane::pipeline::TextRecognition
