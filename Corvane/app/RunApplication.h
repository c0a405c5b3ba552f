#pragma once

class QApplication;

namespace corvane::shell {
class SingleInstanceChannel;
struct LaunchRequest;
}  // namespace corvane::shell

namespace corvane::app {

// Everything of the program after the QApplication exists: the services installed in their
// order, the shell, the event loop, and the launches of the program taken through `channel`
// once start-up has completed (until then they wait in its queue). This instance's own
// `request` is carried out then too. A relaunched instance takes the channel only once the
// instance that relaunched it has let it go. Returns the process's exit status.
int runApplication(QApplication& application, bool relaunched, shell::SingleInstanceChannel& channel,
                   const shell::LaunchRequest& request);

}  // namespace corvane::app
