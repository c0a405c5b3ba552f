#pragma once

#include "platform/desktop/Alert.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/ScreenAccess.h"
#include "platform/desktop/SystemSounds.h"
#include "platform/desktop/SystemWake.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/ProcessLauncher.h"
#include "tests/support/FakeSpeechSynthesizer.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

// A clipboard in memory. The change count rises at every clear, as the real one does, and
// at changeByAnotherProgram().
class FakePasteboard final : public platform::desktop::Pasteboard {
public:
    void clearContentsAndDeclareString() override {
        text_.reset();
        ++changeCount_;
        events.push_back("clear");
    }
    void setString(const QString& text) override {
        text_ = text;
        events.push_back("set");
    }
    std::optional<QString> string() const override { return text_; }
    std::int64_t changeCount() const override { return changeCount_; }

    void changeByAnotherProgram(const QString& text) {
        text_ = text;
        ++changeCount_;
    }

    std::vector<std::string> events;  // "clear" and "set", in order

private:
    std::optional<QString> text_;
    std::int64_t changeCount_ = 0;
};

class FakeWorkspace final : public platform::desktop::Workspace {
public:
    bool openURL(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    void openSystemSettingsPane(const QString& address) override { settingsPanes.append(address); }

    QList<QUrl> opened;
    QStringList settingsPanes;
};

// Answers each alert with the next scripted response (the first button when none is left)
// and keeps what it was shown. While an alert is up, it first runs `whileShown` (main-thread
// work that the modal loop lets through), then presses the alert's stay-open button
// `stayOpenPresses` times, keeping the labels the presses gave.
class FakeAlertPresenter final : public platform::desktop::AlertPresenter {
public:
    platform::desktop::AlertResponse runModal(const platform::desktop::Alert& alert) override {
        shown.push_back(alert);
        if (whileShown) whileShown(alert);
        if (alert.stayOpenButton && alert.stayOpenButton->onPress) {
            for (int press = 0; press < stayOpenPresses; ++press) {
                stayOpenLabels.push_back(alert.stayOpenButton->onPress());
            }
        }
        if (responses.empty()) return platform::desktop::alertFirstButtonReturn;
        const auto response = responses.front();
        responses.pop_front();
        return response;
    }

    std::deque<platform::desktop::AlertResponse> responses;
    std::vector<platform::desktop::Alert> shown;
    std::function<void(const platform::desktop::Alert&)> whileShown;
    int stayOpenPresses = 0;
    std::vector<platform::desktop::AlertButtonLabel> stayOpenLabels;
};

class FakeScreenAccess final : public platform::desktop::ScreenAccess {
public:
    bool canCaptureScreen() const override {
        ++probes;
        return granted;
    }

    bool granted = true;
    mutable int probes = 0;
};

// Records launches; a test makes a child write a line with writeLine() and ends it with
// exit(), on the thread it calls from.
class FakeProcessLauncher final : public platform::ProcessLauncher {
public:
    struct Launch {
        std::filesystem::path executable;
        std::vector<std::string> arguments;
        ExitHandler onExit;
        // Empty for a launch that does not read the child's output.
        LineHandler onLine;
    };

    void launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                ExitHandler onExit) override;
    void launchReadingOutput(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                             LineHandler onLine, ExitHandler onExit) override;

    // Hands `line` to the line handler of launch `index`, unless it has exited.
    void writeLine(std::size_t index, std::string_view line);
    // Runs the exit handler of launch `index` with `status`, once.
    void exit(std::size_t index, int status);

    std::vector<Launch> launches;
    // When set, the next launch throws it and is not recorded.
    std::optional<int> failNextLaunchWithErrno;

private:
    std::mutex mutex_;
};

// Wakes the observers when a test says the machine woke.
class FakeSystemWake final : public platform::desktop::SystemWake {
public:
    void observeWake(std::function<void()> observer) override { observers.push_back(std::move(observer)); }
    void wake() const {
        for (const auto& observer : observers) observer();
    }

    std::vector<std::function<void()>> observers;
};

// Keeps the names of the event sounds played, in order.
class FakeSystemSounds final : public platform::desktop::SystemSounds {
public:
    void play(const QString& eventId) override { played.append(eventId); }

    QStringList played;
};

// Installs a fake of every desktop service for the lifetime of the object.
class FakeDesktop {
public:
    FakeDesktop();

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeAlertPresenter> alerts = std::make_shared<FakeAlertPresenter>();
    std::shared_ptr<FakeScreenAccess> screenAccess = std::make_shared<FakeScreenAccess>();
    std::shared_ptr<FakeProcessLauncher> processes = std::make_shared<FakeProcessLauncher>();
    std::shared_ptr<FakeSystemWake> wake = std::make_shared<FakeSystemWake>();
    std::shared_ptr<FakeSystemSounds> sounds = std::make_shared<FakeSystemSounds>();
    // Every synthesizer made for a spoken result, oldest first.
    std::vector<std::shared_ptr<FakeSpeechSynthesizer>> voices;
    int terminations = 0;

private:
    platform::desktop::ScopedDesktop installed_;
};

}  // namespace corvane::test
