#include "platform/hotkeys/Shortcut.h"
#include "platform/x11/X11KeyGrabber.h"
#include "platform/x11/X11KeyMonitor.h"
#include "platform/x11/XcbConnection.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/x11/ChildProcess.h"
#include "tests/support/x11/OtherXClient.h"
#include "tests/support/x11/Xdotool.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <vector>

namespace platform::x11 {
namespace {

using hotkeys::KeyDownEvent;
using hotkeys::Shortcut;
using namespace std::chrono_literals;

struct Seen {
    std::string characters;
    std::uint32_t modifiers;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) { *out << '"' << seen.characters << "\" " << seen.modifiers; }

// The monitor on the real display, the keys typed into another program's focused window.
// Typing ends with F12, whose arrival says every key before it was handled; the monitor asks
// whether our own window has the focus once for each key-down, and that is where they are
// counted.
class Monitor : public ::testing::Test {
protected:
    void SetUp() override {
        auto* connection = qtConnection();
        ASSERT_NE(connection, nullptr);
        monitor_ = std::make_unique<X11KeyMonitor>(connection, rootWindow(connection), [this] {
            ++keyDowns_;
            return ownFocus_;
        });
        ASSERT_TRUE(monitor_->isTrusted());
        monitor_->addKeyDownMonitor(
            [this](const KeyDownEvent& event) { seen_.push_back({event.characters, event.modifiers}); });
        other_.showFocusedWindow();
    }

    // The key-downs `keys` (xdotool key names) gave, those that type nothing (the modifiers,
    // F12) left out.
    std::vector<Seen> typed(const QStringList& keys) {
        seen_.clear();
        const int before = keyDowns_;
        QStringList arguments{"key"};
        arguments << keys << "F12";
        if (!xdotool_.run(arguments)) return {{"xdotool failed", 0}};
        int wanted = before;
        for (const auto& key : keys) wanted += static_cast<int>(key.count('+')) + 1;
        if (!corvane::test::processEventsUntil([&] { return keyDowns_ >= wanted + 1; }, 30s)) return {{"timed out", 0}};
        std::vector<Seen> keysOnly;
        for (const auto& seen : seen_) {
            if (!seen.characters.empty()) keysOnly.push_back(seen);
        }
        return keysOnly;
    }

    corvane::test::OtherXClient other_;
    corvane::test::Xdotool xdotool_{QProcessEnvironment::systemEnvironment()};
    std::unique_ptr<X11KeyMonitor> monitor_;
    std::vector<Seen> seen_;
    // Every key-down the monitor saw, also those it kept from the handlers.
    int keyDowns_ = 0;
    bool ownFocus_ = false;
};

TEST_F(Monitor, SeesPastesAndOtherKeysWithTheirModifiers) {
    EXPECT_EQ(typed({"ctrl+v", "ctrl+shift+v", "v", "super+ctrl+v"}),
              (std::vector<Seen>{{"v", Shortcut::control},
                                 {"V", Shortcut::control | Shortcut::shift},
                                 {"v", 0},
                                 {"v", Shortcut::control | Shortcut::super}}));
}

// xdotool lets go of Control and Shift before the 2, while our grab of the shortcut still
// holds the keyboard: the server then sends those releases only as the grab's core events.
TEST_F(Monitor, KeysLetGoWhileOurShortcutIsHeldAreNotLeftDown) {
    const auto grabber = X11KeyGrabber::make();
    ASSERT_TRUE(grabber);
    ASSERT_FALSE(grabber->grab(Shortcut{XKB_KEY_2, Shortcut::control | Shortcut::shift}));
    EXPECT_EQ(typed({"ctrl+shift+2", "ctrl+v", "v"}),
              (std::vector<Seen>{{"@", Shortcut::control | Shortcut::shift}, {"v", Shortcut::control}, {"v", 0}}));
}

TEST_F(Monitor, SeesNothingWhileOurOwnWindowHasTheFocus) {
    ownFocus_ = true;
    EXPECT_TRUE(typed({"ctrl+v", "v"}).empty());
}

TEST_F(Monitor, ReadsCharactersWithTheCurrentLayout) {
    ASSERT_EQ(corvane::test::runToEnd("setxkbmap", {"de"}, QProcessEnvironment::systemEnvironment()).exitCode, 0);
    // On a German keyboard the key right of T types z.
    const auto seen = typed({"y"});
    ASSERT_EQ(corvane::test::runToEnd("setxkbmap", {"us"}, QProcessEnvironment::systemEnvironment()).exitCode, 0);
    EXPECT_EQ(seen, (std::vector<Seen>{{"y", 0}}));
}

}  // namespace
}  // namespace platform::x11
