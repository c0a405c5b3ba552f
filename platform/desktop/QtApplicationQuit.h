#pragma once

namespace platform::desktop {

// Asks the Qt application to quit: QCoreApplication::quit, queued, so that whoever asks
// finishes its own step before the event loop ends. Returns whether there is an
// application to quit. It is the application's terminator; install it at start-up with
// platform::exchangeApplicationTerminator(&platform::desktop::quitApplicationSoon).
bool quitApplicationSoon();

}  // namespace platform::desktop
