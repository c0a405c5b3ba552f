#include "Corvane/pipeline/import/ImportHandedFile.h"

#include "Corvane/helpers/ReadRegularFile.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/import/ImportLog.h"
#include "Corvane/pipeline/import/ImportPasteboard.h"
#include "Corvane/pipeline/import/ReadSelectionFromPasteboard.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"

#include <optional>

namespace corvane::pipeline {
namespace {

void refuse(const std::filesystem::path& file, const std::string& reason) {
    importLog().notice({"Not importing ", platform::privateValue(file.string()), ": ", reason});
    showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
}

std::optional<ImportPasteboard> pasteboardOf(const std::filesystem::path& file) {
    try {
        auto pasteboard = ImportPasteboard::withContents(helpers::readRegularFile(file, kMaximumImportFileSize));
        if (!pasteboard.isEmpty()) return pasteboard;
        refuse(file, "it is no PNG, JPEG or PDF");
    } catch (const platform::Error& error) {
        refuse(file, error.localizedDescription());
    }
    return std::nullopt;
}

}  // namespace

void showHandedFileBusy() { showHUD(QStringLiteral("Busy: File Not Opened"), QStringLiteral("⏳"), 180); }

HandedFileImport importHandedFile(const std::filesystem::path& file) {
    if (CaptureActivity::shared().isBusy()) {
        importLog().notice({"Not importing ", platform::privateValue(file.string()), ": a capture or an import runs"});
        showHandedFileBusy();
        return HandedFileImport::busy;
    }
    const auto pasteboard = pasteboardOf(file);
    if (!pasteboard) return HandedFileImport::unreadable;
    // The pasteboard holds one of the accepted types, so only a running operation refuses it.
    return readSelectionFromPasteboard(*pasteboard) ? HandedFileImport::began : HandedFileImport::busy;
}

}  // namespace corvane::pipeline
