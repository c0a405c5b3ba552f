#include "Corvane/shell/tray/KeyEquivalent.h"

#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::shell {
namespace {

using platform::hotkeys::Shortcut;
namespace Names = pipeline::ShortcutNames;

// The keycode of the key that gives "2", and "@" with Shift, on a US keyboard.
constexpr std::uint32_t kKeycodeOf2 = 11;

// The tray's menu, free-standing and open, with the capture item bound to the capture
// shortcut (Ctrl+Shift+2). Records whether each trigger found the
// menu closed already, as a chosen item does.
class OpenMenu : public ::testing::Test {
protected:
    OpenMenu() {
        hotkeys_.setShortcut(Names::keyboardShortcut, Shortcut{XKB_KEY_2, Shortcut::control | Shortcut::shift});
        bindKeyEquivalent(capture_, hotkeys_, Names::keyboardShortcut);
        answerKeyEquivalents(menu_, [](std::uint32_t keycode) -> std::optional<std::uint32_t> {
            if (keycode == kKeycodeOf2) return XKB_KEY_2;
            return std::nullopt;
        });
        QObject::connect(capture_, &QAction::triggered, [this] { triggers_.push_back(menu_.isVisible()); });
        menu_.popup(QPoint(20, 20));
    }

    // A key typed into the open menu, with what the xcb platform reports of it: the keycode
    // and the keysym of the key as typed.
    void type(int key, Qt::KeyboardModifiers modifiers, std::uint32_t keycode, std::uint32_t keysym) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, keycode, keysym, 0);
        QCoreApplication::sendEvent(&menu_, &event);
    }

    std::shared_ptr<test::InMemoryShortcutStore> store_ = std::make_shared<test::InMemoryShortcutStore>();
    platform::hotkeys::HotkeyCenter hotkeys_{store_, std::make_shared<test::FakeKeyGrabber>()};
    QMenu menu_;
    QAction* capture_ = menu_.addAction(QStringLiteral("Capture Text"));
    // For each trigger of the capture item: whether the menu was still open.
    std::vector<bool> triggers_;
};

TEST_F(OpenMenu, TheItemsKeysCloseTheMenuAndThenTriggerTheItem) {
    ASSERT_TRUE(menu_.isVisible());
    type(Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, kKeycodeOf2, XKB_KEY_at);
    EXPECT_EQ(triggers_, std::vector<bool>{false});
    EXPECT_FALSE(menu_.isVisible());
}

struct OtherKeyCase {
    std::string name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::uint32_t keycode;
    std::uint32_t keysym;
};

void PrintTo(const OtherKeyCase& key, std::ostream* out) { *out << key.name; }

class OtherKey : public OpenMenu, public ::testing::WithParamInterface<OtherKeyCase> {};

TEST_P(OtherKey, LeavesTheMenuOpenAndTriggersNothing) {
    const auto& key = GetParam();
    type(key.key, key.modifiers, key.keycode, key.keysym);
    EXPECT_TRUE(triggers_.empty());
    EXPECT_TRUE(menu_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, OtherKey,
    ::testing::Values(
        OtherKeyCase{"CtrlTwoWithoutShift", Qt::Key_2, Qt::ControlModifier, kKeycodeOf2, XKB_KEY_2},
        OtherKeyCase{"ShiftTwoWithoutCtrl", Qt::Key_At, Qt::ShiftModifier, kKeycodeOf2, XKB_KEY_at},
        OtherKeyCase{"CtrlShiftThree", Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier, 12,
                     XKB_KEY_numbersign},
        OtherKeyCase{"CtrlAndShiftAlone", Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, 50,
                     XKB_KEY_Shift_L}),
    [](const ::testing::TestParamInfo<OtherKeyCase>& key) { return key.param.name; });

TEST_F(OpenMenu, WithTheShortcutRemovedItsKeysTriggerNothing) {
    hotkeys_.setShortcut(Names::keyboardShortcut, std::nullopt);
    bindKeyEquivalent(capture_, hotkeys_, Names::keyboardShortcut);
    type(Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, kKeycodeOf2, XKB_KEY_at);
    EXPECT_TRUE(triggers_.empty());
    EXPECT_TRUE(menu_.isVisible());
}

// A capture in progress disables the capture item: its keys then do nothing in the menu.
TEST_F(OpenMenu, ADisabledItemsKeysTriggerNothing) {
    capture_->setEnabled(false);
    type(Qt::Key_At, Qt::ControlModifier | Qt::ShiftModifier, kKeycodeOf2, XKB_KEY_at);
    EXPECT_TRUE(triggers_.empty());
    EXPECT_TRUE(menu_.isVisible());
}

}  // namespace
}  // namespace corvane::shell
