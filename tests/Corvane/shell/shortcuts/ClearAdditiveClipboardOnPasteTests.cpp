/*
 * Checks when a Ctrl+V key press empties the stored additive text. The fixture turns both settings
 * on, copies two texts and installs the paste handler on a fake monitor; tests then change one
 * condition and send a key event by hand. Two pieces of state matter: the text stored under
 * clipboardKey(), which a paste may clear, and the pasteboard, whose content has to stay.
 */
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/shortcuts/ClearAdditiveClipboardOnPaste.h"
#include "platform/hotkeys/Shortcut.h"
#include "tests/support/CaseName.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;
using platform::hotkeys::KeyDownEvent;
using platform::hotkeys::Shortcut;

// Keeps every handler and runs them synchronously, in the order they were added. keyDown() does
// not look at trusted itself, so an event still reaches the handlers after the flag has been
// turned off.
class FakeKeyDownMonitor final : public platform::hotkeys::KeyDownMonitor {
public:
    bool isTrusted() const override { return trusted; }
    void addKeyDownMonitor(Handler handler) override { handlers.push_back(std::move(handler)); }
    void keyDown(const KeyDownEvent& event) const {
        for (const auto& handler : handlers) handler(event);
    }

    bool trusted = true;
    std::vector<Handler> handlers;
};

// The additive clipboard on, with the feature, holding two captures that were just copied.
class PasteClearing : public test::DesktopTest {
protected:
    // Both settings go on before the copies: the second copy is joined to the first only while the
    // additive clipboard is on, which gives "first\n\nsecond".
    PasteClearing() {
        SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(true);
        SettingsKeys::keepHistoryKey().set(true);
        pipeline::Clipboard::copyToClipboard(QStringLiteral("first"));
        pipeline::Clipboard::copyToClipboard(QStringLiteral("second"));
        installPasteMonitor(monitor_);
    }

    FakeKeyDownMonitor monitor_;
};

struct PasteCase {
    const char* name;
    // Runs after the fixture's constructor and before the key event, so it breaks one condition of
    // a state in which a paste would clear.
    std::function<void(test::FakeDesktop&, FakeKeyDownMonitor&)> before;
    KeyDownEvent event;
    bool clears;
};

const auto nothing = [](test::FakeDesktop&, FakeKeyDownMonitor&) {};
// The event carries the typed characters, not the key: with Shift the same key arrives as "V" and
// does not count as this paste.
const KeyDownEvent kPaste{"v", Shortcut::control};

class PasteRows : public PasteClearing, public ::testing::WithParamInterface<PasteCase> {};

// A row that does not clear must keep the whole joined text, not just part of it. Either way the
// outcome is silent: no HUD and no announcement.
TEST_P(PasteRows, ClearOnlyWhenEveryConditionHolds) {
    GetParam().before(desktop_, monitor_);
    monitor_.keyDown(GetParam().event);
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), GetParam().clears ? "" : "first\n\nsecond");
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("first\n\nsecond")) << "the clipboard keeps its content";
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_TRUE(announcements().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PasteRows,
    ::testing::Values(
        PasteCase{"ControlV", nothing, kPaste, true},
        PasteCase{"ControlVWithOtherModifiersToo", nothing, {"v", Shortcut::control | Shortcut::alt | Shortcut::super},
                  true},
        PasteCase{"FeatureOff",
                  [](auto&, auto&) { SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(false); }, kPaste,
                  false},
        PasteCase{"NotTrusted", [](auto&, FakeKeyDownMonitor& monitor) { monitor.trusted = false; }, kPaste, false},
        PasteCase{"AdditiveClipboardOff", [](auto&, auto&) { SettingsKeys::keepHistoryKey().set(false); }, kPaste,
                  false},
        PasteCase{"PlainV", nothing, {"v", 0}, false},
        PasteCase{"ControlShiftVTypesCapitalV", nothing, {"V", Shortcut::control | Shortcut::shift}, false},
        PasteCase{"ControlAnotherKey", nothing, {"c", Shortcut::control}, false},
        PasteCase{"ControlWithoutCharacters", nothing, {"", Shortcut::control}, false},
        PasteCase{"ClipboardChangedSince",
                  [](test::FakeDesktop& desktop, auto&) {
                      // The text is the same as before and only the change count differs, so
                      // comparing texts could not tell this case from a paste of the program's own
                      // capture.
                      desktop.pasteboard->changeByAnotherProgram(QStringLiteral("first\n\nsecond"));
                  },
                  kPaste, false}),
    test::CaseName{});

TEST_F(PasteClearing, APasteRightAfterLaunchClearsNothing) {
    // Start-up stores the count of the moment minus one, so no paste matches until a capture
    // writes the clipboard.
    SettingsKeys::lastPasteboardChangeCount().set(desktop_.pasteboard->changeCount() - 1);
    monitor_.keyDown(kPaste);
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "first\n\nsecond");
}

TEST_F(PasteClearing, TwoMonitorsClearOnceAndTurningTheFeatureOffStopsBoth) {
    // The fixture has installed one handler already; with a second, a single keyDown() runs both,
    // and the later one finds the text already cleared.
    installPasteMonitor(monitor_);
    monitor_.keyDown(kPaste);
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "");

    // After the clearing, a new copy starts afresh: "third" is stored with no separator or earlier
    // text in front.
    pipeline::Clipboard::copyToClipboard(QStringLiteral("third"));
    // The handlers stay registered, so the text survives only if each of them reads the setting at
    // the key press and not once at installation.
    SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(false);
    monitor_.keyDown(kPaste);
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "third");
}

}  // namespace
}  // namespace corvane::shell
