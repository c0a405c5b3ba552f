#pragma once

#include "platform/foundation/ScopedOverride.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ProcessLauncher;
}

namespace platform::desktop {

class AlertPresenter;
class Pasteboard;
class ScreenAccess;
class SpeechSynthesizer;
class SystemSounds;
class SystemWake;
class Workspace;

// The desktop services the program talks to, one of each.
struct DesktopServices {
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<AlertPresenter> alerts;
    std::shared_ptr<ScreenAccess> screenAccess;
    std::shared_ptr<platform::ProcessLauncher> processes;
    std::shared_ptr<SystemWake> wake;
    std::shared_ptr<SystemSounds> sounds;
    // A new voice for one spoken result.
    std::function<std::shared_ptr<SpeechSynthesizer>()> makeSpeechSynthesizer;
    // Asks the application to quit once the present event has been handled.
    std::function<void()> terminateApplication;
};

namespace Desktop {
// The installed services: those of the running desktop (made on first use, which needs the
// QGuiApplication) unless others were installed. Main thread.
const DesktopServices& services();
// Installs `services` (none: the running desktop's again) and returns what was installed.
std::optional<DesktopServices> exchange(std::optional<DesktopServices> services);
}  // namespace Desktop

// The services of the desktop this process runs on.
DesktopServices systemDesktopServices();

// Installs other services for the lifetime of the object (tests).
using ScopedDesktop = ScopedOverride<std::optional<DesktopServices>, &Desktop::exchange>;

}  // namespace platform::desktop
