/*
 * Answers the menu's window requests with a log notice that names the window, and opens nothing.
 */
#include "Corvane/shell/ShellWindows.h"

#include "platform/foundation/Log.h"

namespace corvane::shell {
namespace {

class UnbuiltShellWindows final : public ShellWindows {
public:
    // Start-up calls this by itself, without a request from the user, so it leaves no notice.
    void showWelcomeIfFirstLaunch() override {}
    void runWelcomeScreen() override { unbuilt("welcome window"); }
    void showPreferences() override { unbuilt("preferences window"); }
    void changeShortcut() override { unbuilt("change-shortcut window"); }

private:
    static void unbuilt(const char* window) {
        static const auto logger = platform::Logger::forCategory("Shell");
        logger.notice({"The ", window, " is not part of this build"});
    }
};

}  // namespace

std::unique_ptr<ShellWindows> makeUnbuiltShellWindows() { return std::make_unique<UnbuiltShellWindows>(); }

}  // namespace corvane::shell
