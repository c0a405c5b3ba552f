#include "Corvane/app/RunApplication.h"
#include "platform/foundation/RelaunchMarker.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before anything else: it changes the environment, which is safe only while no other
    // thread runs.
    const bool relaunched = platform::takeRelaunchMarker();
    QApplication application(argc, argv);
    return corvane::app::runApplication(application, relaunched);
}
