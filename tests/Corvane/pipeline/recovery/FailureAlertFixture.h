#pragma once

#include "Corvane/pipeline/recovery/FailureAlertState.h"
#include "Corvane/pipeline/recovery/RelaunchControls.h"
#include "Corvane/pipeline/recovery/RestartApplication.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "platform/desktop/HUDViewController.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corvane::test {

// The failure alert and the relaunch on the desktop of fakes: fresh driver state, the model
// cache under the temporary folder, no relaunch controls, and a relaunch that only records
// that it was asked for.
class FailureAlertTest : public DesktopTest {
protected:
    struct Relaunch {
        bool resetCache;
        std::function<void(platform::ErrorPtr)> onFailure;
    };

    FailureAlertTest() {
        resetAll();
        pipeline::TextRecognition::setRelauncher(
            [this](bool resetCache, std::function<void(platform::ErrorPtr)> onFailure) {
                relaunches_.push_back({resetCache, std::move(onFailure)});
            });
    }
    ~FailureAlertTest() override {
        pipeline::TextRecognition::setRelauncher({});
        resetAll();
    }

    // "label emoji height" of each HUD that came up since the last call.
    QStringList takeHUDs() {
        executor_->runUntilIdle();
        QStringList huds;
        for (auto* window : openHUDWindows()) {
            const auto& options = qobject_cast<platform::desktop::HUDViewController*>(window->content())->options();
            huds << QStringLiteral("%1 %2 %3").arg(options.labelText, options.emojiText).arg(options.height);
            window->close();
        }
        processEventsUntil([] { return openHUDWindows().isEmpty(); });
        return huds;
    }

    // Messages of the alerts shown so far, in order.
    QStringList alertMessages() const {
        QStringList messages;
        for (const auto& alert : desktop_.alerts->shown) messages << alert.messageText;
        return messages;
    }

    std::filesystem::path cacheFolder() const {
        return home_ / "cache/app.corvane.Corvane/com.apple.e5rt.e5bundlecache";
    }

    ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", (home_ / "cache").string()};
    std::vector<Relaunch> relaunches_;

private:
    static void resetAll() {
        pipeline::TextRecognition::resetFailureAlertState();
        pipeline::TextRecognition::resetState();
        pipeline::TextRecognition::setRelaunchControls({});
    }
};

}  // namespace corvane::test
