#pragma once

#include "platform/desktop/Workspace.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {
class ProcessLauncher;
}

namespace platform::desktop {

// Addresses go to QDesktopServices; privacy pane addresses become the nearest page of the
// installed desktop settings program, which is started as a child of ours with fixed
// arguments. The address itself never reaches a program. The settings program is the one of
// the desktop that XDG_CURRENT_DESKTOP names, else the first installed of GNOME's, KDE's and
// Xfce's.
class DesktopWorkspace final : public Workspace {
public:
    // The absolute path of an installed program, or none.
    using ExecutableLookup = std::function<std::optional<std::filesystem::path>(std::string_view name)>;

    explicit DesktopWorkspace(std::shared_ptr<platform::ProcessLauncher> processes,
                              ExecutableLookup findExecutable = defaultExecutableLookup());

    bool openURL(const QUrl& url) override;
    void openSystemSettingsPane(const QString& address) override;

    // Programs looked up in PATH.
    static ExecutableLookup defaultExecutableLookup();

private:
    std::shared_ptr<platform::ProcessLauncher> processes_;
    ExecutableLookup findExecutable_;
};

}  // namespace platform::desktop
