#pragma once

#include "platform/foundation/ScopedOverride.h"

#include <functional>

namespace platform {

// The application's own way to quit cleanly, which the layers below the event loop ask for
// without knowing it. It returns whether the quit goes ahead; the quit itself may come
// later, once the event loop gets to it. The application installs it at start-up.
using ApplicationTerminator = std::function<bool()>;

// Asks the application to quit; returns whether it will. False when none is installed:
// then nothing is going to end the process. Main thread.
bool terminateApplication();

// Installs `terminator` (an empty one removes it) and returns the one it replaces.
ApplicationTerminator exchangeApplicationTerminator(ApplicationTerminator terminator);

// Installs a terminator for the lifetime of the object (tests).
using ScopedApplicationTerminator = ScopedOverride<ApplicationTerminator, &exchangeApplicationTerminator>;

}  // namespace platform
