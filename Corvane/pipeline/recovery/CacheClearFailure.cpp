/*
 * Explains the failed clearing in a modal alert and, if the user picks the first button, tries to
 * open the cache folder. An unknown path, a missing folder and a refused open all become the same
 * false, which leads to a second alert.
 */
#include "Corvane/pipeline/recovery/CacheClearFailure.h"

#include "TextRecognitionSupport/cache/RecognitionCache.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Workspace.h"

#include <QFile>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <system_error>

namespace corvane::pipeline::TextRecognition {
namespace {

std::optional<std::filesystem::path> cacheFolder() {
    try {
        return RecognitionCache::directory();
    } catch (...) {
        // The caller needs only a yes or no, so an exception while finding the path counts as
        // having no folder.
        return std::nullopt;
    }
}

bool openCacheFolder() {
    const auto folder = cacheFolder();
    if (!folder) return false;
    // The folder itself, as the file manager would be shown it: a link in its place is not
    // the folder.
    std::error_code error;
    // The error_code overload does not throw: a missing path has the type not_found and a link the
    // type symlink, and both fail the directory test.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(*folder, error))) return false;
    // decodeName converts the path's bytes from the file system's encoding, and fromLocalFile
    // keeps characters such as "#" part of the path instead of URL syntax.
    const QUrl url = QUrl::fromLocalFile(QFile::decodeName(folder->c_str()));
    return platform::desktop::Desktop::services().workspace->openURL(url);
}

void presentOpenFailure() {
    platform::desktop::Desktop::services().alerts->runModal({
        .messageText = QStringLiteral("Couldn’t Open Cache Folder"),
        .informativeText = QStringLiteral("The recognition cache folder could not be found or opened. Please contact "
                                          "Corvane support and include your copied diagnostics."),
        .buttons = {QStringLiteral("OK")},
    });
}

}  // namespace

void presentCacheClearFailure() {
    const platform::desktop::Alert alert{
        .messageText = QStringLiteral("Couldn’t Clear Recognition Cache"),
        .informativeText = QStringLiteral("To clear it manually, open the cache folder in Finder, quit Corvane, delete "
                                          "everything inside the folder, then reopen Corvane."),
        .buttons = {QStringLiteral("Show Cache in Finder"), QStringLiteral("Continue")},
    };
    // The answer is matched by position, so the button that opens the folder must stay first in
    // the list.
    if (platform::desktop::Desktop::services().alerts->runModal(alert) != platform::desktop::alertFirstButtonReturn) {
        return;
    }
    if (!openCacheFolder()) presentOpenFailure();
}

}  // namespace corvane::pipeline::TextRecognition
