#include "Corvane/app/InstallServices.h"

#include "Corvane/pipeline/recovery/RestartApplication.h"
#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "platform/desktop/QtApplicationQuit.h"
#include "platform/desktop/QtMainExecutor.h"
#include "platform/desktop/ScreenDisplayCounts.h"
#include "platform/desktop/SettingsFileUserDefaults.h"
#include "platform/desktop/TerminationSignal.h"
#include "platform/foundation/ApplicationTermination.h"
#include "platform/foundation/BeforeStaticDestruction.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/ProcessEndDeadline.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/Recognizer.h"
#include "platform/vision/DefaultBarcodeDetector.h"
#include "platform/vision/tesseract/TesseractBackEnd.h"
#include "platform/vision/zxing/ZXingBarcodeDetector.h"

#include <chrono>
#include <memory>

namespace corvane::app {
namespace {

// How long the way out waits for the work under way before the process ends without it.
constexpr std::chrono::milliseconds kQuitGrace{1500};

}  // namespace

void installEventLoopServices() {
    platform::setMainExecutor(std::make_shared<platform::desktop::QtMainExecutor>());
    platform::desktop::TerminationSignal::install();
    platform::exchangeApplicationTerminator(&platform::desktop::quitApplicationSoon);
}

void installSettingsAndBackEnds() {
    using platform::desktop::SettingsFileUserDefaults;
    platform::desktop::ScreenDisplayCounts::install();
    platform::desktop::UserDefaults::setStandard(
        std::make_shared<SettingsFileUserDefaults>(SettingsFileUserDefaults::standardFile()));
    platform::vision::installTesseractBackEnd();
    platform::vision::exchangeDefaultBarcodeDetector(std::make_shared<platform::vision::ZXingBarcodeDetector>());
    pipeline::TextRecognition::setRelauncher(&ApplicationRestart::restart);
}

void stopWorkAndBackEnds(int status) {
    // An engine's page layout has no stop point: a reading inside one would hold the quit
    // until it is done, for a minute or more on a large page.
    const platform::ProcessEndDeadline deadline(kQuitGrace, status);
    // The main thread serves no more calls: a worker waiting for one would never end.
    platform::stopMainThreadCalls();
    platform::WorkerPool::stopShared();
    // The engines go with the last of these, now: an engine gives its dictionaries back to
    // a process-wide cache of Tesseract's, made at the first engine's load, after these
    // slots, and so destroyed before them in exit().
    platform::vision::exchangeDefaultRecognizer(nullptr);
    platform::vision::exchangeDefaultImageAnalyzer(nullptr);
    platform::vision::exchangeDefaultBarcodeDetector(nullptr);
}

// Only a library ends the process through exit() from inside the event loop (Qt's X11 layer,
// when the display goes away), and only with a failure.
void stopWorkAndBackEndsAtExit() {
    platform::runBeforeStaticDestruction([] { stopWorkAndBackEnds(1); });
}

}  // namespace corvane::app
