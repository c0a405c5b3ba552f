/*
 * Ends a failed reading: the progress goes first, a cancellation stops there, and any other error
 * leaves its diagnostics in the shared state and queues a HUD.
 */
#include "Corvane/pipeline/PresentRecognitionFailure.h"

#include "Corvane/pipeline/ShowHUD.h"
#include "Corvane/pipeline/WarmUpState.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/recovery/ErrorClassification.h"

namespace corvane::pipeline::TextRecognition {

void presentRecognitionFailure(const platform::Error& error) {
    CaptureActivity::shared().hideProgress();
    // A cancelled reading leaves the diagnostics of the last real failure in place.
    if (TextRecognitionRecovery::isCancellation(error)) return;
    state().lastDiagnostics = TextRecognitionRecovery::diagnosticsForError(error);
    showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
}

}  // namespace corvane::pipeline::TextRecognition
