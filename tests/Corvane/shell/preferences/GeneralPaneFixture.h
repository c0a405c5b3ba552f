#pragma once

// StatusItem.h keeps a QPointer<QMenu>, whose inline accessor needs the whole class.
#include <QMenu>

#include "Corvane/shell/preferences/GeneralPreferenceViewController.h"
#include "Corvane/shell/tray/StatusItem.h"
#include "tests/support/FakeKeyDownMonitor.h"
#include "tests/support/FakeLoginItem.h"
#include "tests/support/FakeSoftwareUpdater.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::test {

// The General pane over fakes of the login item, the updater and the key monitor, on the
// pipeline's desktop of fakes (settings in memory, a manual clock for the poll). The pane is
// made on first use, so a test can store settings and set the fakes first.
class GeneralPaneTest : public DesktopTest {
protected:
    shell::GeneralPreferenceViewController& pane() {
        if (!pane_) {
            pane_ = std::make_unique<shell::GeneralPreferenceViewController>(shell::GeneralPreferenceViewController::Collaborators{
                .statusItem = statusItem_.get(),
                .loginItem = loginItem_,
                .updater = updater_,
                .keyDownMonitor = monitor_,
                .desktop = platform::desktop::Desktop::services(),
                .supportedLanguages = [this] { return languages_; },
            });
        }
        return *pane_;
    }

    template <typename Widget>
    Widget& outlet(const char* name) {
        auto* widget = pane().findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr) throw std::logic_error(std::string("no outlet ") + name);
        return *widget;
    }
    QAbstractButton& button(const char* name) { return outlet<QAbstractButton>(name); }
    QLabel& label(const char* name) { return outlet<QLabel>(name); }
    QComboBox& languageList() { return outlet<QComboBox>("languageList"); }
    QSlider& speedSlider() { return outlet<QSlider>("ttsSpeedRate"); }

    // The poll's seconds pass on the manual clock.
    void waitSeconds(int seconds) { executor_->advance(std::chrono::seconds(seconds)); }

    FakeLoginItem loginItem_;
    FakeSoftwareUpdater updater_;
    std::shared_ptr<FakeKeyDownMonitor> monitor_ = std::make_shared<FakeKeyDownMonitor>();
    std::vector<std::string> languages_{"en-US", "fr-FR", "de-DE", "zh-Hans", "zh-Hant", "yue-Hant", "ja-JP"};
    std::unique_ptr<shell::StatusItem> statusItem_;
    std::unique_ptr<shell::GeneralPreferenceViewController> pane_;
};

}  // namespace corvane::test
