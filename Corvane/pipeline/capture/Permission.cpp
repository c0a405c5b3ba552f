/*
 * Turns permission states and privacy panes into text and tells whether the screen can be read.
 * The pane addresses stand in rawValue alone: make searches them in reverse and open hands them to
 * the workspace. The screen status is asked of the desktop at each call and not stored.
 */
#include "Corvane/pipeline/capture/Permission.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/ScreenAccess.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"

#include <QString>

namespace corvane::pipeline {

using Pane = Permission::PrivacySettingsPane;

std::string_view description(Permission::Status status) {
    switch (status) {
        case Permission::Status::authorized: return "authorized";
        case Permission::Status::denied: return "denied";
        case Permission::Status::notDetermined: return "not determined";
        case Permission::Status::notSupported: return "not supported";
        case Permission::Status::restricted: return "restricted";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "restricted";
}

std::string_view PrivacySettingsPane::rawValue(Pane pane) {
    switch (pane) {
        case Pane::screenCapture:
            return "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture";
        case Pane::accessibility:
            return "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
    }
    return {};
}

std::optional<Pane> PrivacySettingsPane::make(std::string_view text) {
    // The list is written by hand: a new pane needs a place here as well as a case in rawValue, or
    // its address is never found. The match is exact, case included.
    for (const auto pane : {Pane::screenCapture, Pane::accessibility}) {
        if (rawValue(pane) == text) return pane;
    }
    return std::nullopt;
}

void PrivacySettingsPane::open(Pane pane) {
    const auto address = rawValue(pane);
    platform::desktop::Desktop::services().workspace->openSystemSettingsPane(
        QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
}

Permission::Status ScreenRecordingPermission::status() const {
    // A refusal counts as denied, so isNotDetermined() is false for this permission even before
    // the user was ever asked.
    return platform::desktop::Desktop::services().screenAccess->canCaptureScreen() ? Status::authorized
                                                                                  : Status::denied;
}

void ScreenRecordingPermission::request() {
    // status() belongs on the main thread while request() may come from any, hence the post. The
    // task makes its own permission object, so the one asked may be gone by then.
    platform::mainExecutor().post([] {
        platform::Logger::forCategory("Permission")
            .info({"Screen recording has no prompt here; access is ",
                   std::string(description(ScreenRecordingPermission().status()))});
    });
}

}  // namespace corvane::pipeline
