#pragma once

#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "Corvane/shell/shortcuts/MainLogic.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/desktop/HUDViewController.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

// The shell's shortcuts registered on the real component over a keyboard without a display,
// on the pipeline's desktop of fakes. The bar-code handler records the files it is given.
class ShellTest : public DesktopTest {
protected:
    using Shortcut = platform::hotkeys::Shortcut;

    static constexpr Shortcut kCaptureKeys{XKB_KEY_2, Shortcut::control | Shortcut::shift};
    static constexpr Shortcut kCtrlS{XKB_KEY_s, Shortcut::control};
    static constexpr Shortcut kCtrlL{XKB_KEY_l, Shortcut::control};
    static constexpr Shortcut kCtrlH{XKB_KEY_h, Shortcut::control};

    ~ShellTest() override {
        if (const auto id = CaptureActivity::shared().operationID()) CaptureActivity::shared().finish(*id);
    }

    void registerShortcuts() {
        shell::MainLogic::registerShortcuts(
            hotkeys_,
            [this](const std::filesystem::path& file, std::function<void()> done) {
                barcodeFiles_.push_back(file);
                done();
            },
            "/opt/corvane/bin/corvane-screencapture");
    }

    // The launches of the screenshot tool so far, after the main loop's pending work.
    std::size_t launches() {
        executor_->runUntilIdle();
        return desktop_.processes->launches.size();
    }

    // The emoji places of the HUDs open now, after the main loop's pending work.
    QStringList hudEmoji() {
        executor_->runUntilIdle();
        QStringList emoji;
        for (auto* window : openHUDWindows()) {
            if (!window->isVisible()) continue;
            emoji << qobject_cast<platform::desktop::HUDViewController*>(window->content())->emojiLabel()->text();
        }
        return emoji;
    }

    std::shared_ptr<InMemoryShortcutStore> store_ = std::make_shared<InMemoryShortcutStore>();
    std::shared_ptr<FakeKeyGrabber> keys_ = std::make_shared<FakeKeyGrabber>();
    platform::hotkeys::HotkeyCenter hotkeys_{store_, keys_};
    std::vector<std::filesystem::path> barcodeFiles_;
};

}  // namespace corvane::test
