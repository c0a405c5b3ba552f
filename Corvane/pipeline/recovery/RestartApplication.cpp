/*
 * Runs one relaunch attempt at a time through whichever relauncher is installed.
 * restartApplication claims the shared isRestarting flag, switches the controls off and posts the
 * attempt to the main executor. When the attempt fails, the controls come back, the flag is
 * cleared and an alert is shown, in that order. Without a reported failure the flag stays set and
 * the controls stay off, as the process is expected to end.
 */
#include "Corvane/pipeline/recovery/RestartApplication.h"

#include "Corvane/pipeline/recovery/CacheClearFailure.h"
#include "Corvane/pipeline/recovery/FailureAlertState.h"
#include "Corvane/pipeline/recovery/RelaunchControls.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/Desktop.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/PosixError.h"
#include "platform/hotkeys/GlobalHotkeys.h"

#include <cerrno>
#include <optional>
#include <utility>

namespace corvane::pipeline::TextRecognition {
namespace {

// Without the program's relaunch installed, an attempt fails at once: the controls come back
// and the user is asked to reopen the program by hand. Nothing here starts a process unasked.
Relauncher unavailableRelaunch() {
    return [](bool, const std::function<void(platform::ErrorPtr)>& onFailure) {
        onFailure(platform::posixError(ENOSYS));
    };
}

Relauncher& installedRelauncher() {
    static Relauncher relauncher = unavailableRelaunch();
    return relauncher;
}

// The controls a relaunch switched off and how they were before.
struct SwitchedOff {
    // A copy, so the restore acts on the controls that were switched off even if others have been
    // registered since.
    RelaunchControls controls;
    std::optional<bool> hotkeysEnabled;
    std::optional<bool> statusButtonEnabled;
};

SwitchedOff switchControlsOff() {
    SwitchedOff off{relaunchControls(), std::nullopt, std::nullopt};
    if (off.controls.hotkeys != nullptr) {
        // The old value is read before the switch: shortcuts that were already off are recorded as
        // false and stay off after a failed relaunch.
        off.hotkeysEnabled = off.controls.hotkeys->isEnabled();
        off.controls.hotkeys->setEnabled(false);
    }
    // Without a known old state the button is not disabled, since there would be nothing to put
    // back.
    if (off.controls.statusButtonEnabled) off.statusButtonEnabled = off.controls.statusButtonEnabled();
    if (off.statusButtonEnabled && off.controls.setStatusButtonEnabled) off.controls.setStatusButtonEnabled(false);
    return off;
}

void restore(const SwitchedOff& off) {
    // A value here implies that the pointer was not null; the object itself has to outlive the
    // attempt.
    if (off.hotkeysEnabled) off.controls.hotkeys->setEnabled(*off.hotkeysEnabled);
    if (off.statusButtonEnabled && off.controls.setStatusButtonEnabled) {
        off.controls.setStatusButtonEnabled(*off.statusButtonEnabled);
    }
}

void presentRestartFailure() {
    const platform::desktop::Alert alert{
        .messageText = QStringLiteral("Couldn’t Restart Corvane"),
        .informativeText = QStringLiteral("Please quit Corvane and open it again from Applications."),
        .buttons = {QStringLiteral("OK"), QStringLiteral("Quit Corvane")},
    };
    const auto& desktop = platform::desktop::Desktop::services();
    if (desktop.alerts->runModal(alert) == platform::desktop::alertSecondButtonReturn) desktop.terminateApplication();
}

void relaunchFailed(bool clearCache, const SwitchedOff& off) {
    restore(off);
    // Cleared before the alert opens, because restartApplication drops any request made while the
    // flag is set.
    failureAlertState().isRestarting = false;
    if (clearCache) {
        presentCacheClearFailure();
    } else {
        presentRestartFailure();
    }
}

void relaunch(const Relauncher& relauncher, bool clearCache, const SwitchedOff& off) {
    // Captures by value, because the relauncher may report a failure after this function has
    // returned.
    auto onFailure = [clearCache, off](const platform::ErrorPtr&) { relaunchFailed(clearCache, off); };
    try {
        relauncher(clearCache, onFailure);
    } catch (...) {
        // A relauncher that throws counts as failed, so the controls still come back. It must not
        // report a failure and then throw as well, or the failure would be handled twice.
        onFailure(platform::currentError());
    }
}

}  // namespace

void setRelauncher(Relauncher relauncher) {
    installedRelauncher() = relauncher ? std::move(relauncher) : unavailableRelaunch();
}

void restartApplication(bool clearCache) {
    auto& current = failureAlertState();
    // A second request is dropped, even when it differs in clearCache.
    if (current.isRestarting) return;
    current.isRestarting = true;
    // The captures are evaluated before the post: the controls go off right away, and a relauncher
    // installed later does not affect this attempt.
    platform::mainExecutor().post([relauncher = installedRelauncher(), clearCache, off = switchControlsOff()] {
        relaunch(relauncher, clearCache, off);
    });
}

}  // namespace corvane::pipeline::TextRecognition
