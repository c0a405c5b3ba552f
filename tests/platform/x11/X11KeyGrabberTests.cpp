#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/x11/X11KeyGrabber.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/InMemoryShortcutStore.h"
#include "tests/support/x11/ChildProcess.h"
#include "tests/support/x11/OtherXClient.h"
#include "tests/support/x11/Xdotool.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace platform::x11 {
namespace {

using hotkeys::GrabError;
using hotkeys::Shortcut;
using hotkeys::ShortcutName;
using namespace std::chrono_literals;

constexpr ShortcutName kCapture{"keyboardShortcut"};
constexpr ShortcutName kSpeech{"textToSpeechShortcut"};
constexpr ShortcutName kLineBreaks{"keepLineBrakesShortcut"};
constexpr ShortcutName kHistory{"keepHistoryShortcut"};
constexpr ShortcutName kMarker{"marker"};
constexpr std::array<ShortcutName, 3> kCaptureMode{kSpeech, kLineBreaks, kHistory};

// The component on the real grabber with the program's default combinations: the capture on
// Ctrl+Shift+2 (key-up), the capture-mode keys on Ctrl+S, Ctrl+L, Ctrl+H (key-down, switched
// off as outside a selection). `heard` counts "down <name>" and "up <name>". A marker
// combination, Ctrl+Alt+9, ends every key sequence a test types: the server delivers events in
// order, so once the marker is heard everything typed before it has been handled.
class Grabs : public ::testing::Test {
protected:
    Grabs() {
        if (!grabber_) return;
        center_ = std::make_unique<hotkeys::HotkeyCenter>(store_, grabber_);
        center_->setDefaultShortcut(kSpeech, Shortcut{XKB_KEY_s, Shortcut::control});
        center_->setDefaultShortcut(kLineBreaks, Shortcut{XKB_KEY_l, Shortcut::control});
        center_->setDefaultShortcut(kHistory, Shortcut{XKB_KEY_h, Shortcut::control});
        center_->setDefaultShortcut(kCapture, Shortcut{XKB_KEY_2, Shortcut::control | Shortcut::shift});
        center_->setDefaultShortcut(kMarker, Shortcut{XKB_KEY_9, Shortcut::control | Shortcut::alt});
        center_->disable(kCaptureMode);
        for (const auto name : kCaptureMode) listen(name);
        listen(kCapture);
        center_->onKeyDown(kMarker, [this] { ++markers_; });
    }

    void SetUp() override { ASSERT_TRUE(grabber_) << "Qt does not run on X11"; }

    void listen(ShortcutName name) {
        center_->onKeyDown(name, [this, name] { ++heard["down " + std::string(name.rawValue())]; });
        center_->onKeyUp(name, [this, name] { ++heard["up " + std::string(name.rawValue())]; });
    }

    // Types `keys` (xdotool commands), then the marker, and handles events until the marker
    // arrives.
    bool type(const QStringList& keys) {
        const int expected = markers_ + 1;
        if (!xdotool_.run(keys + QStringList{"key", "ctrl+alt+9"})) return false;
        return corvane::test::processEventsUntil([&] { return markers_ == expected; }, 30s);
    }

    static bool runTool(const QString& program, const QStringList& arguments) {
        return corvane::test::runToEnd(program, arguments, QProcessEnvironment::systemEnvironment()).exitCode == 0;
    }

    std::shared_ptr<corvane::test::InMemoryShortcutStore> store_ =
        std::make_shared<corvane::test::InMemoryShortcutStore>();
    std::shared_ptr<X11KeyGrabber> grabber_ = X11KeyGrabber::make();
    std::unique_ptr<hotkeys::HotkeyCenter> center_;
    corvane::test::Xdotool xdotool_{QProcessEnvironment::systemEnvironment()};
    std::map<std::string, int> heard;
    int markers_ = 0;
};

TEST_F(Grabs, TheCaptureKeysHeldDownGiveOneKeyDownAndOneKeyUp) {
    // Held long enough for the server's auto-repeat (660 ms delay) to send repeats.
    ASSERT_TRUE(type({"keydown", "ctrl+shift+2", "sleep", "1.5", "keyup", "ctrl+shift+2"}));
    EXPECT_EQ(heard, (std::map<std::string, int>{{"down keyboardShortcut", 1}, {"up keyboardShortcut", 1}}));
}

TEST_F(Grabs, OnlyTheExactModifiersReachAShortcut) {
    ASSERT_TRUE(type({"key", "ctrl+2", "key", "ctrl+alt+shift+2", "key", "shift+2", "key", "2"}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(Grabs, CaptureModeKeysActOnlyWhileSwitchedOnForASelection) {
    const QStringList toggles{"key", "ctrl+s", "key", "ctrl+l", "key", "ctrl+h"};
    ASSERT_TRUE(type(toggles));
    EXPECT_TRUE(heard.empty()) << "outside a selection";

    center_->enable(kCaptureMode);
    ASSERT_TRUE(type(toggles));
    EXPECT_EQ(heard, (std::map<std::string, int>{{"down textToSpeechShortcut", 1},
                                                 {"up textToSpeechShortcut", 1},
                                                 {"down keepLineBrakesShortcut", 1},
                                                 {"up keepLineBrakesShortcut", 1},
                                                 {"down keepHistoryShortcut", 1},
                                                 {"up keepHistoryShortcut", 1}}));

    center_->disable(kCaptureMode);
    heard.clear();
    ASSERT_TRUE(type(toggles));
    EXPECT_TRUE(heard.empty()) << "after the selection";
}

TEST_F(Grabs, TheGlobalSwitchOffGivesEveryKeyBack) {
    center_->setEnabled(false);
    corvane::test::OtherXClient other;
    EXPECT_TRUE(other.grabKey(other.keycodeOf(XKB_KEY_2), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT))
        << "given back, so another program may take it";
}

TEST_F(Grabs, ACombinationAnotherProgramHoldsIsReportedAsTakenAndComesBackWhenItLetsGo) {
    center_->disable(std::array{kCapture});
    {
        corvane::test::OtherXClient other;
        ASSERT_TRUE(other.grabKey(other.keycodeOf(XKB_KEY_2), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
        center_->enable(std::array{kCapture});
        EXPECT_EQ(center_->grabFailure(kCapture), GrabError::taken);
        ASSERT_TRUE(type({"key", "ctrl+shift+2"}));
        EXPECT_TRUE(heard.empty());
    }
    // Nothing of the refused grab was left behind: the other variants are free again.
    corvane::test::OtherXClient next;
    EXPECT_TRUE(next.grabKey(next.keycodeOf(XKB_KEY_2), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2));
}

TEST_F(Grabs, TheKeysStillWorkWithNumLockAndCapsLockOn) {
    ASSERT_TRUE(xdotool_.run({"key", "Num_Lock", "key", "Caps_Lock"}));
    const auto locks = corvane::test::runToEnd("xset", {"q"}, QProcessEnvironment::systemEnvironment());
    const bool on = locks.standardOutput.find("Num Lock:    on") != std::string::npos &&
                    locks.standardOutput.find("Caps Lock:   on") != std::string::npos;
    const bool typed = type({"key", "ctrl+shift+2"});
    ASSERT_TRUE(xdotool_.run({"key", "Num_Lock", "key", "Caps_Lock"}));
    ASSERT_TRUE(on) << locks.standardOutput;
    ASSERT_TRUE(typed);
    EXPECT_EQ(heard, (std::map<std::string, int>{{"down keyboardShortcut", 1}, {"up keyboardShortcut", 1}}));
}

// xmodmap swaps the keys of s and x: Ctrl+S is then typed on the key that gave x, which only
// a grab renewed after the mapping change catches.
TEST_F(Grabs, TheGrabsFollowAKeyboardMappingChange) {
    center_->enable(std::array{kSpeech});
    corvane::test::OtherXClient other;
    const auto s = QString::number(other.keycodeOf(XKB_KEY_s));
    const auto x = QString::number(other.keycodeOf(XKB_KEY_x));
    ASSERT_TRUE(runTool("xmodmap", {"-e", "keycode " + s + " = x X", "-e", "keycode " + x + " = s S"}));
    // The change is reported before the marker arrives; a key typed while the report still
    // waited in our queue would go to the old key's grab.
    const bool typed = type({}) && type({"key", "ctrl+s"});
    ASSERT_TRUE(runTool("xmodmap", {"-e", "keycode " + s + " = s S", "-e", "keycode " + x + " = x X"}));
    ASSERT_TRUE(typed);
    EXPECT_EQ(heard["down textToSpeechShortcut"], 1);
    EXPECT_EQ(center_->grabFailure(kSpeech), std::nullopt);
}

TEST_F(Grabs, QuittingGivesEveryKeyBack) {
    center_.reset();
    grabber_.reset();
    corvane::test::OtherXClient other;
    EXPECT_TRUE(other.grabKey(other.keycodeOf(XKB_KEY_9), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

}  // namespace
}  // namespace platform::x11
