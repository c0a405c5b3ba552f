#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "tests/Corvane/pipeline/x11/CapturerOnXServer.h"
#include "tests/support/CaptureChecks.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace corvane::test {
namespace {

using Phase = CaptureActivity::Phase;

// On the pattern window of the second monitor, whose origin is not 0,0; both ends included.
constexpr QPoint kDragFrom{940, 150};
constexpr QPoint kDragTo{1060, 230};
const QRect kSelected{940, 150, 121, 81};

struct SoundCase {
    const char* name;
    // The setting "Sound": true asks the tool for silence.
    bool sound;
};

void PrintTo(const SoundCase& row, std::ostream* out) { *out << row.name; }

class SelectionThenPreviousArea : public CapturerOnXServer, public ::testing::WithParamInterface<SoundCase> {};

// The user's selection reaches the handler while the operation is recognizing; the previous
// area then takes the same pixels again without asking, through the rectangle the file kept.
TEST_P(SelectionThenPreviousArea, ReachTheHandlerWithTheSamePixels) {
    settings_->set("Sound", GetParam().sound);
    makeCapturer()->capture({.showsProgress = true});
    ASSERT_TRUE(awaitOverlays()) << "the tool shows no selection overlay";
    EXPECT_TRUE(captureModeShortcutsAre(true)) << "the capture-mode shortcuts are live while the user selects";
    EXPECT_EQ(activity().phase(), Phase::selecting);

    ASSERT_TRUE(xdotool().drag(kDragFrom, kDragTo));
    ASSERT_TRUE(awaitHandedOn(1));
    const HandedOn& selection = handedOn_[0];
    EXPECT_EQ(selection.file, captureFile());
    EXPECT_EQ(selection.rect, rectText(kSelected));
    EXPECT_TRUE(showsPattern(selection.image, kSelected));
    EXPECT_EQ(selection.phase, Phase::recognizing);
    EXPECT_TRUE(awaitCaptureModeShortcuts(false)) << "off again once the selection is over";
    EXPECT_EQ(activity().phase(), Phase::recognizing) << "the operation waits for the handler";
    selection.done();
    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(std::filesystem::exists(captureFile())) << "the file stays for the next capture of the same area";

    awaitPattern();
    makeCapturer()->capture({.previousArea = true, .showsProgress = true});
    ASSERT_TRUE(awaitHandedOn(2)) << "a capture of the previous area must need no selection";
    const HandedOn& again = handedOn_[1];
    EXPECT_EQ(pipeline::SettingsKeys::previousCaptureAread().value(), rectText(kSelected));
    EXPECT_EQ(again.rect, rectText(kSelected));
    EXPECT_TRUE(showsPattern(again.image, kSelected));
    EXPECT_TRUE(again.image == selection.image) << "the same pixels as the selection";
    EXPECT_EQ(again.phase, Phase::recognizing);
    again.done();
    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(awaitCaptureModeShortcuts(false));
}

INSTANTIATE_TEST_SUITE_P(Settings, SelectionThenPreviousArea,
                         ::testing::Values(SoundCase{"WithTheCaptureSound", false}, SoundCase{"Silent", true}),
                         CaseName());

struct EscapeCase {
    const char* name;
    bool previousArea;
    const char* hud;
};

void PrintTo(const EscapeCase& row, std::ostream* out) { *out << row.name; }

class EscapeDuringTheSelection : public CapturerOnXServer, public ::testing::WithParamInterface<EscapeCase> {};

// Without a previous file, a capture of the previous area asks for a selection; giving that
// up is then a failure of the capture the user asked for, not a cancel.
TEST_P(EscapeDuringTheSelection, EndsTheOperationWithoutTheHandler) {
    ASSERT_FALSE(std::filesystem::exists(captureFile()));
    makeCapturer()->capture({.previousArea = GetParam().previousArea, .showsProgress = true});
    ASSERT_TRUE(awaitOverlays()) << "the tool shows no selection overlay";
    EXPECT_TRUE(captureModeShortcutsAre(true));

    ASSERT_TRUE(xdotool().run({"key", "Escape"}));
    ASSERT_TRUE(awaitIdle());
    EXPECT_EQ(awaitHUDLabels(), QStringList{GetParam().hud});
    EXPECT_TRUE(handedOn_.empty());
    EXPECT_FALSE(std::filesystem::exists(captureFile()));
    EXPECT_TRUE(awaitCaptureModeShortcuts(false));
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapeDuringTheSelection,
                         ::testing::Values(EscapeCase{"ASelection", false, "Canceled"},
                                           EscapeCase{"ThePreviousAreaWithoutAFile", true, "Failed"}),
                         CaseName());

}  // namespace
}  // namespace corvane::test
