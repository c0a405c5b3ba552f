// Plays Corvane's start-up and its relaunch with a cache reset, with nothing else of the
// application: it takes the relaunch marker, quits on SIGTERM, registers its instance and
// runs the launch preparation; with --restart-with-cache-reset it then relaunches itself
// with a cache reset, with --restart-with-cache-reset-once-replaced it does so once another
// file has taken the place of its executable (an upgrade while it runs), and otherwise it
// quits. Each instance appends "<pid> <event>" lines to the file named by
// CORVANE_TEST_APP_REPORT. It gives up after two minutes with exit code 4.
#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "platform/desktop/QtApplicationQuit.h"
#include "platform/desktop/QtMainExecutor.h"
#include "platform/desktop/TerminationSignal.h"
#include "platform/foundation/ApplicationTermination.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/RelaunchMarker.h"
#include "platform/vision/Recognizer.h"
#include "tests/TextRecognitionSupport/cache/NamedRecognizer.h"

#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using corvane::ApplicationRestart::LaunchPreparation;

// One line per write, appended: the two instances share the file.
void report(const std::string& event) {
    const char* path = std::getenv("CORVANE_TEST_APP_REPORT");
    if (path == nullptr) return;
    const std::string line = std::to_string(::getpid()) + " " + event + "\n";
    const int file = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) return;
    [[maybe_unused]] const auto written = ::write(file, line.data(), line.size());
    ::close(file);
}

std::string startLine(bool relaunched, int argc) {
    const char* marker = std::getenv("CORVANE_RELAUNCHED");
    std::ostringstream line;
    line << "started relaunched=" << relaunched << " marker=" << (marker != nullptr ? marker : "(unset)")
         << " arguments=" << argc - 1 << " sid=" << ::getsid(0);
    return line.str();
}

void restart() {
    corvane::ApplicationRestart::restart(true, [](const platform::ErrorPtr& error) {
        report("restart failed " + error->domain() + " " + std::to_string(error->code()));
        QCoreApplication::exit(1);
    });
}

// Whether the file at `path` is no longer the one this process runs (or is gone).
bool isReplaced(const std::string& path) {
    struct stat running {};
    struct stat installed {};
    if (::stat("/proc/self/exe", &running) != 0 || ::stat(path.c_str(), &installed) != 0) return false;
    return running.st_dev != installed.st_dev || running.st_ino != installed.st_ino;
}

void restartOnceReplaced(const std::string& path) {
    if (isReplaced(path)) return restart();
    QTimer::singleShot(std::chrono::milliseconds(10), [path] { restartOnceReplaced(path); });
}

void prepared(const LaunchPreparation& preparation, const std::string& mode, const std::string& path) {
    std::ostringstream line;
    line << "prepared " << preparation;
    report(line.str());
    if (preparation.kind != LaunchPreparation::Kind::ready) return QCoreApplication::quit();
    if (mode == "--restart-with-cache-reset") return restart();
    if (mode == "--restart-with-cache-reset-once-replaced") return restartOnceReplaced(path);
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    const bool relaunched = platform::takeRelaunchMarker();
    QCoreApplication application(argc, argv);
    platform::setMainExecutor(std::make_shared<platform::desktop::QtMainExecutor>());
    platform::desktop::TerminationSignal::install();
    platform::exchangeApplicationTerminator(&platform::desktop::quitApplicationSoon);
    platform::vision::setDefaultRecognizer(std::make_shared<corvane::test::NamedRecognizer>("engine-5"));
    const auto registration = corvane::ApplicationRestart::registerRunningInstance();
    report(startLine(relaunched, argc));

    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string path = argv[0];
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { report("about to quit"); });
    corvane::ApplicationRestart::prepareLaunch(
        [mode, path](const LaunchPreparation& preparation) { prepared(preparation, mode, path); });
    QTimer::singleShot(std::chrono::minutes(2), &application, [] { QCoreApplication::exit(4); });
    return application.exec();
}
