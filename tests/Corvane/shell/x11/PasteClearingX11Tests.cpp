#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/shortcuts/ClearAdditiveClipboardOnPaste.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/InMemoryUserDefaults.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/x11/X11KeyMonitor.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/x11/ChildProcess.h"
#include "tests/support/x11/OtherXClient.h"
#include "tests/support/x11/Xdotool.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcessEnvironment>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane::shell {
namespace {

using namespace std::chrono_literals;
using pipeline::SettingsKeys;

// The paste monitor of a running program on a real display: settings in memory, the real
// clipboard, the X key-down monitor with the clearing handler. The additive clipboard is on
// with the feature, and two captures were just copied. Keys are typed with xdotool into
// another program's focused window unless a row gives the focus to a window of ours.
class PasteOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        platform::desktop::DesktopServices services;
        services.pasteboard = pasteboard_;
        desktop_.emplace(std::move(services));
        monitor_ = platform::x11::X11KeyMonitor::make();
        ASSERT_TRUE(monitor_);
        ASSERT_TRUE(monitor_->isTrusted());
        installPasteMonitor(*monitor_);
        monitor_->addKeyDownMonitor([this](const platform::hotkeys::KeyDownEvent&) { ++keyDowns_; });

        SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(true);
        SettingsKeys::keepHistoryKey().set(true);
        pipeline::Clipboard::copyToClipboard(QStringLiteral("first"));
        pipeline::Clipboard::copyToClipboard(QStringLiteral("second"));
        other_.showFocusedWindow();
    }

    // Types `keys` with xdotool, then F12, and handles events until the monitor has seen
    // F12's key-down (or, while our window has the focus and the monitor passes nothing on,
    // until the marker reaches that window).
    bool type(const QString& keys, std::size_t keyDowns) {
        const int wanted = keyDowns_ + static_cast<int>(keyDowns) + 1;
        if (!xdotool_.run({"key", keys, "F12"})) return false;
        if (ownWindow_) return processEventsUntil([&] { return ownWindowKeys_ >= 1; });
        return processEventsUntil([&] { return keyDowns_ >= wanted; });
    }

    template <typename Predicate>
    static bool processEventsUntil(Predicate done) {
        return test::processEventsUntil(done, 30s);
    }

    std::shared_ptr<platform::desktop::InMemoryUserDefaults> settings_ =
        std::make_shared<platform::desktop::InMemoryUserDefaults>();
    platform::desktop::ScopedStandardUserDefaults installedSettings_{settings_};
    std::shared_ptr<platform::desktop::QtPasteboard> pasteboard_ = std::make_shared<platform::desktop::QtPasteboard>();
    std::optional<platform::desktop::ScopedDesktop> desktop_;
    std::shared_ptr<platform::x11::X11KeyMonitor> monitor_;
    test::OtherXClient other_;
    test::Xdotool xdotool_{QProcessEnvironment::systemEnvironment()};
    std::unique_ptr<QWidget> ownWindow_;
    int keyDowns_ = 0;
    int ownWindowKeys_ = 0;
};

// Counts the F12 key presses that reach it.
class KeyCountingWindow final : public QWidget {
public:
    explicit KeyCountingWindow(int& count) : count_(count) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F12) ++count_;
    }

private:
    int& count_;
};

struct PasteCase {
    const char* name;
    std::function<void(PasteOnX11&)> before;
    const char* keys;
    std::size_t keyDowns;
    bool clears;
};

class Pastes : public PasteOnX11, public ::testing::WithParamInterface<PasteCase> {
public:
    void copyInAnotherProgram() {
        const auto count = pasteboard_->changeCount();
        // xclip keeps serving the text in the background until another program takes the
        // clipboard.
        ASSERT_EQ(test::runToEnd("sh", {"-c", "printf 'copied elsewhere' | xclip -selection clipboard -i"},
                                 QProcessEnvironment::systemEnvironment())
                      .exitCode,
                  0);
        ASSERT_TRUE(processEventsUntil([&] { return pasteboard_->changeCount() != count; }));
    }

    void focusOwnWindow() {
        ownWindow_ = std::make_unique<KeyCountingWindow>(ownWindowKeys_);
        ownWindow_->show();
        ownWindow_->activateWindow();
        ASSERT_TRUE(processEventsUntil([&] { return QGuiApplication::focusWindow() != nullptr; }));
    }
};

TEST_P(Pastes, ClearTheAdditiveTextOnlyForAPasteOfItElsewhere) {
    const auto& row = GetParam();
    row.before(*this);
    ASSERT_TRUE(type(row.keys, row.keyDowns));
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), row.clears ? "" : "first\n\nsecond");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Pastes,
    ::testing::Values(PasteCase{"ControlV", [](PasteOnX11&) {}, "ctrl+v", 2, true},
                      PasteCase{"ControlShiftV", [](PasteOnX11&) {}, "ctrl+shift+v", 3, false},
                      PasteCase{"PlainV", [](PasteOnX11&) {}, "v", 1, false},
                      PasteCase{"ControlVAfterTheClipboardChanged",
                                [](PasteOnX11& test) { static_cast<Pastes&>(test).copyInAnotherProgram(); },
                                "ctrl+v", 2, false},
                      PasteCase{"ControlVWithTheFeatureOff",
                                [](PasteOnX11&) { SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(false); },
                                "ctrl+v", 2, false},
                      PasteCase{"ControlVIntoOurOwnWindow",
                                [](PasteOnX11& test) { static_cast<Pastes&>(test).focusOwnWindow(); }, "ctrl+v", 2,
                                false}),
    test::CaseName{});

}  // namespace
}  // namespace corvane::shell
