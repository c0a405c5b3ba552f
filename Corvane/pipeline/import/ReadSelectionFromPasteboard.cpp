/*
 * Chooses one type from the pasteboard and passes its bytes to the shared receiver, images through
 * importImage and PDF data through importPages.
 */
#include "Corvane/pipeline/import/ReadSelectionFromPasteboard.h"

#include "Corvane/pipeline/import/ContinuityReceiver.h"
#include "Corvane/pipeline/import/ImportPasteboard.h"
#include "TextRecognitionSupport/CaptureActivity.h"

namespace corvane::pipeline {
namespace {

// A type the pasteboard announces but yields no data for imports nothing, like a type it
// does not have.
bool importImageOfType(const ImportPasteboard& pasteboard, ImportType type) {
    const auto* data = pasteboard.data(type);
    if (data == nullptr) return false;
    ContinuityReceiver::shared().importImage(*data);
    // True says only that the bytes were handed on, not that they held a usable image.
    return true;
}

}  // namespace

bool readSelectionFromPasteboard(const ImportPasteboard& pasteboard) {
    // Comes first, so nothing reaches the receiver while a capture is busy.
    if (CaptureActivity::shared().isBusy()) return false;
    // The first announced type decides: with PNG and PDF both announced, a PNG without data
    // returns false and the PDF is not tried.
    if (pasteboard.canReadItemConforming(ImportType::png)) return importImageOfType(pasteboard, ImportType::png);
    if (pasteboard.canReadItemConforming(ImportType::jpeg)) return importImageOfType(pasteboard, ImportType::jpeg);
    if (pasteboard.canReadItemConforming(ImportType::pdf)) {
        const auto* data = pasteboard.data(ImportType::pdf);
        if (data == nullptr) return false;
        ContinuityReceiver::shared().importPages(*data);
        return true;
    }
    return false;
}

}  // namespace corvane::pipeline
