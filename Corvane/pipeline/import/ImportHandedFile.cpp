#include "Corvane/pipeline/import/ImportHandedFile.h"

#include "Corvane/helpers/ReadRegularFile.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/import/ImportLog.h"
#include "Corvane/pipeline/import/ImportPasteboard.h"
#include "Corvane/pipeline/import/ReadSelectionFromPasteboard.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <optional>
#include <string>
#include <variant>

namespace corvane::pipeline {
namespace {

// A path that leads nowhere: the file or a folder on its way is not there, or a link on it
// points at nothing.
bool isMissing(const platform::Error& error) {
    return error.domain() == platform::NSPOSIXErrorDomain && (error.code() == ENOENT || error.code() == ENOTDIR);
}

// The file's pasteboard, or why it is refused (`reason` then says it for the log).
std::variant<ImportPasteboard, HandedFileImport> pasteboardOf(const std::filesystem::path& file, std::string& reason) {
    try {
        auto pasteboard = ImportPasteboard::withContents(helpers::readRegularFile(file, kMaximumImportFileSize));
        if (!pasteboard.isEmpty()) return pasteboard;
        reason = "it is not a PNG, JPEG or PDF file";
    } catch (const platform::Error& error) {
        reason = error.localizedDescription();
        if (isMissing(error)) return HandedFileImport::missing;
    }
    return HandedFileImport::unreadable;
}

}  // namespace

void showHandedFileBusy() { showHUD(QStringLiteral("Busy: File Not Opened"), QStringLiteral("⏳"), 180); }

std::optional<HandedFileImport> refusalOfHandedFile(const std::filesystem::path& file) {
    std::string reason;
    const auto pasteboard = pasteboardOf(file, reason);
    if (const auto* refused = std::get_if<HandedFileImport>(&pasteboard)) return *refused;
    return std::nullopt;
}

HandedFileImport importHandedFile(const std::filesystem::path& file) {
    if (CaptureActivity::shared().isBusy()) {
        importLog().notice({"Not importing ", platform::privateValue(file.string()), ": a capture or an import runs"});
        showHandedFileBusy();
        return HandedFileImport::busy;
    }
    std::string reason;
    const auto pasteboard = pasteboardOf(file, reason);
    if (const auto* refused = std::get_if<HandedFileImport>(&pasteboard)) {
        importLog().notice({"Not importing ", platform::privateValue(file.string()), ": ", reason});
        showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180);
        return *refused;
    }
    // The pasteboard holds one of the accepted types, so only a running operation refuses it.
    return readSelectionFromPasteboard(std::get<ImportPasteboard>(pasteboard)) ? HandedFileImport::began
                                                                              : HandedFileImport::busy;
}

}  // namespace corvane::pipeline
