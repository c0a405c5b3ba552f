#pragma once

class QApplication;

namespace corvane::app {

// Everything of the program after the QApplication exists: the services installed in their
// order, the single-instance channel (skipped by a relaunched instance, which must not hand
// itself back to the instance that is quitting), the shell and the event loop. Returns the
// process's exit status.
int runApplication(QApplication& application, bool relaunched);

}  // namespace corvane::app
