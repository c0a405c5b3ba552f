/*
 * Drives a ScreenCapturer through whole captures: capture() claims the process-wide
 * CaptureActivity, launches the tool, and then either an output line naming the file or the tool's
 * exit passes the picture to recognitionHandler. The operation ends when the handler's callback is
 * called, or at once when there is nothing to hand on. The fixture's handler only records what it
 * receives, so each test decides when recognition is finished. Exits and output reach the capturer
 * through the executor, which has to run before results are checked. One test replaces the fake
 * launcher with a real child process.
 */
#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/capture/ScreenCapturer.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "tests/Corvane/helpers/PngFixtures.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include "platform/desktop/Desktop.h"
#include "platform/foundation/PosixProcessLauncher.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace corvane::pipeline {
namespace {

using platform::desktop::alertClosedReturn;
using platform::desktop::alertFirstButtonReturn;
using platform::desktop::alertSecondButtonReturn;
using Strings = std::vector<std::string>;

// Holds a capturer's surroundings but not the capturer itself, so tests can drop their own
// reference and watch how long it lives.
class Capturer : public test::DesktopTest {
protected:
    ~Capturer() override {
        // Each test leaves the one process-wide operation idle, whatever it checked.
        if (const auto id = activity().operationID()) activity().finish(*id);
    }

    static CaptureActivity& activity() { return CaptureActivity::shared(); }

    std::filesystem::path folder() const { return home_ / "app.corvane.Corvane"; }
    std::filesystem::path captureFile() const { return folder() / "screen_latest.png"; }
    std::string path() const { return captureFile().string(); }

    std::shared_ptr<ScreenCapturer> makeCapturer(std::filesystem::path tool = "/opt/corvane/bin/corvane-screencapture") {
        auto capturer = ScreenCapturer::make(hotkeys_, std::move(tool));
        // The handler captures the fixture and not the capturer, so it adds no ownership cycle.
        // The phase is sampled inside the call because it may have moved on by the time a test
        // looks.
        capturer->recognitionHandler = [this](const std::filesystem::path& file, std::function<void()> done) {
            handedOn_.push_back(file);
            phaseWhileHandled_ = activity().phase();
            // Storing the callback keeps the operation open until a test calls it. Whatever the
            // callback holds also stays alive, so tests that expect the capturer to be gone clear
            // done_ first.
            done_ = std::move(done);
        };
        return capturer;
    }

    // Runs the main executor until `condition` holds; false when `bound` passes first.
    bool runUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(10)) {
        return executor_->runUntil(condition, bound);
    }

    // Waits for the launch a capture makes, reading the previous area on a worker first.
    bool launched(std::size_t count = 1) {
        // The count is a total since the start of the test, not the number of new launches, so
        // waiting for a second launch needs 2.
        return runUntil([this, count] { return desktop_.processes->launches.size() >= count; });
    }

    // at() throws when no such launch exists, so a missing launch fails the test instead of
    // reading past the end.
    Strings arguments(std::size_t index = 0) const { return desktop_.processes->launches.at(index).arguments; }

    // The tool ends with `status`, having written the file or not.
    void toolExits(int status, bool wroteFile, std::size_t index = 0) {
        // The file has to be on disk before the exit is reported, because the capturer decides
        // between a result and a cancel by looking for it then.
        if (wroteFile) writeCapture();
        desktop_.processes->exit(index, status);
        executor_->runUntilIdle();
    }

    void writeCapture() const {
        test::writeFile(captureFile(), test::qtPngWithText({{"kMDItemScreenCaptureGlobalRect", "5,6,70,80"}}));
    }

    // The running tool writes `line` to its output.
    void toolSays(std::string_view line, std::size_t index = 0) {
        desktop_.processes->writeLine(index, line);
        executor_->runUntilIdle();
    }

    void writePreviousCapture(const QString& rect) {
        test::writeFile(captureFile(), test::qtPngWithText({{"kMDItemScreenCaptureGlobalRect", rect}}));
    }

    // The capture-mode names as registration leaves them: on their keys, listened to, off.
    void registerCaptureModeShortcuts() {
        // Keys are paired with captureModeShortcuts by position, which is why the tests expect
        // Ctrl+s, Ctrl+l and Ctrl+h in that order.
        const std::array<std::uint32_t, 3> keys{XKB_KEY_s, XKB_KEY_l, XKB_KEY_h};
        for (std::size_t index = 0; index < captureModeShortcuts.size(); ++index) {
            const auto name = captureModeShortcuts[index];
            hotkeys_.setShortcut(name, platform::hotkeys::Shortcut{keys[index], platform::hotkeys::Shortcut::control});
            hotkeys_.onKeyDown(name, [] {});
            // disable() takes a span, so the single name is passed as a span of one element.
            hotkeys_.disable(std::span(&name, 1));
        }
        // Registration may itself touch the grabber. Clearing the record leaves only the calls
        // that a capture causes.
        keys_->calls.clear();
    }

    // keys_ must stay declared before hotkeys_: members are initialized in declaration order, and
    // the hotkey center is built from this pointer.
    std::shared_ptr<test::FakeKeyGrabber> keys_ = std::make_shared<test::FakeKeyGrabber>();
    platform::hotkeys::HotkeyCenter hotkeys_{std::make_shared<test::InMemoryShortcutStore>(), keys_};
    std::vector<std::filesystem::path> handedOn_;
    std::optional<CaptureActivity::Phase> phaseWhileHandled_;
    std::function<void()> done_;
};

TEST_F(Capturer, ASelectionIsHandedToTheHandlerAndTheOperationEndsWhenItIsDone) {
    auto capturer = makeCapturer();
    capturer->capture({.showsProgress = true});
    ASSERT_TRUE(launched());
    EXPECT_EQ(desktop_.processes->launches[0].executable, "/opt/corvane/bin/corvane-screencapture");
    EXPECT_EQ(arguments(), (Strings{"-i", path()}));
    EXPECT_EQ(activity().phase(), CaptureActivity::Phase::selecting);
    EXPECT_TRUE(std::filesystem::is_directory(folder()));

    toolExits(0, true);
    EXPECT_EQ(handedOn_, std::vector<std::filesystem::path>{captureFile()});
    EXPECT_EQ(phaseWhileHandled_, CaptureActivity::Phase::recognizing);
    // The tool has ended, yet the operation stays busy until the handler's callback is called.
    // This keeps a second capture from replacing the file while it is being read.
    EXPECT_TRUE(activity().isBusy());
    EXPECT_TRUE(hudLabels().isEmpty());

    done_();
    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(std::filesystem::exists(captureFile())) << "the file stays for the next capture of the same area";
}

// One way for a capture to end without a result being handed on. Such an ending shows a label in
// the HUD, while the spoken announcement is optional.
struct ExitCase {
    const char* name;
    bool previousArea;
    int status;
    bool wroteFile;
    bool hasHandler;
    const char* announcement;  // nullptr: none
    const char* hud;
};

class ExitTable : public Capturer, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTable, EndsTheOperationWithTheRightWords) {
    const auto& row = GetParam();
    auto capturer = makeCapturer();
    // Removing the handler leaves a good file with nobody to take it. The capturer must still end
    // the operation, or later captures would find it busy.
    if (!row.hasHandler) capturer->recognitionHandler.reset();
    // No earlier picture exists in this table, so a previous-area capture runs as a plain
    // selection. Its wording still follows the request: exit status 1 reads "Canceled" for a
    // selection but "Failed" for the previous area.
    capturer->capture({.previousArea = row.previousArea, .showsProgress = true});
    ASSERT_TRUE(launched());
    toolExits(row.status, row.wroteFile);

    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(handedOn_.empty());
    EXPECT_EQ(announcements(), row.announcement ? QStringList{row.announcement} : QStringList{});
    EXPECT_EQ(hudLabels(), QStringList{row.hud});
}

// Status 0 does not make a success by itself: without a file it counts as a cancel. The 143 of the
// killed tool is 128 + 15, the usual form for a process ended by a signal.
INSTANTIATE_TEST_SUITE_P(
    Exits, ExitTable,
    ::testing::Values(
        ExitCase{"CancelledSelection", false, 1, false, true, "Capture Text Operation Canceled", "Canceled"},
        ExitCase{"KilledTool", false, 143, false, true, "Capture Text Operation Canceled", "Canceled"},
        ExitCase{"PreviousAreaWithoutFileFailsRatherThanCancels", true, 1, false, true, "Screen Capture Failed",
                 "Failed"},
        ExitCase{"SuccessWithoutAFileIsACancel", false, 0, false, true, "Capture Text Operation Canceled", "Canceled"},
        ExitCase{"NoHandlerFailsSilently", false, 0, true, false, nullptr, "Failed"}),
    test::CaseName());

struct NamedFileCase {
    const char* name;
    bool previousArea;
    int laterExit;  // the tool's exit status after it named the file
};

// Runs the same early hand-over for both kinds of capture and for good and bad exits, since the
// exit status must not matter once the file has been taken.
class NamedFile : public Capturer, public ::testing::WithParamInterface<NamedFileCase> {};

// The tool names its file once the file is in place; the capture goes on from there, and the
// tool's exit, whatever its status, only ends the process.
TEST_P(NamedFile, IsHandedOnBeforeTheToolExitsAndTheExitChangesNothing) {
    registerCaptureModeShortcuts();
    if (GetParam().previousArea) writePreviousCapture(QStringLiteral("10,20,300,40"));
    std::weak_ptr<ScreenCapturer> weak;
    {
        auto capturer = makeCapturer();
        weak = capturer;
        capturer->capture({.previousArea = GetParam().previousArea, .showsProgress = true});
    }
    ASSERT_TRUE(launched());
    // The shortcuts are switched on by a later turn of the executor. Running it dry before
    // clearing the record keeps those grabs from mixing with the ungrabs checked below.
    executor_->runUntilIdle();
    keys_->calls.clear();

    // The picture is written before the line that names it. In the other order the line would be
    // ignored and the capture would wait for the exit.
    writeCapture();
    toolSays(path());
    EXPECT_EQ(handedOn_, std::vector<std::filesystem::path>{captureFile()});
    EXPECT_EQ(phaseWhileHandled_, CaptureActivity::Phase::recognizing);
    EXPECT_EQ(keys_->calls, (Strings{"ungrab Ctrl+s", "ungrab Ctrl+l", "ungrab Ctrl+h"}))
        << "the selection is over";

    done_();
    done_ = nullptr;
    EXPECT_FALSE(activity().isBusy());
    // The test's own reference went with the block above and done_ is cleared, so only the wait
    // for the running tool can still be holding the capturer.
    EXPECT_FALSE(weak.expired()) << "the capturer waits for its tool's end";
    keys_->calls.clear();
    // The file is still in place, so this second line looks just like the first. It must be
    // ignored because the operation has already ended, and handedOn_ stays at one entry.
    toolSays(path());
    // The exit finds no operation to finish. Even status 1 or 137 (128 + 9) must bring no
    // announcement, label or key call, and it releases the capturer.
    toolExits(GetParam().laterExit, false);
    EXPECT_EQ(handedOn_.size(), 1U);
    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(announcements().isEmpty());
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_TRUE(keys_->calls.empty());
    EXPECT_TRUE(weak.expired());
}

INSTANTIATE_TEST_SUITE_P(Exits, NamedFile,
                         ::testing::Values(NamedFileCase{"Selection", false, 0},
                                           NamedFileCase{"PreviousArea", true, 0},
                                           NamedFileCase{"ToolFailsAfterwards", false, 1},
                                           NamedFileCase{"ToolKilledAfterwards", true, 128 + 9}),
                         test::CaseName());

// Only a line that names the file, with the file in place, counts; anything else leaves the
// capture to the tool's exit.
TEST_F(Capturer, OtherOutputOrAFileNotInPlaceWaitsForTheExit) {
    auto capturer = makeCapturer();
    capturer->capture({.showsProgress = true});
    ASSERT_TRUE(launched());
    // The right path comes too early here, as no file exists yet. The lines after writeCapture()
    // have the opposite fault: the file is there, but none of them equals its path, and a single
    // trailing space is enough to differ.
    toolSays(path());
    writeCapture();
    toolSays("");
    toolSays(path() + " ");
    toolSays(captureFile().parent_path().string());
    toolSays("qt.qpa.xcb: could not connect to display");
    EXPECT_TRUE(handedOn_.empty());
    EXPECT_EQ(activity().phase(), CaptureActivity::Phase::selecting);

    // The exit falls back to looking for the file, which has been there since writeCapture(), so
    // the picture is handed on without ever having been named in time.
    toolExits(0, false);
    EXPECT_EQ(handedOn_, std::vector<std::filesystem::path>{captureFile()});
}

TEST_F(Capturer, ANamedFileThatIsGoneAgainIsACancelAtTheExit) {
    auto capturer = makeCapturer();
    capturer->capture({.showsProgress = true});
    ASSERT_TRUE(launched());
    // No file is on disk when the tool names it or when it exits. The early line must not be
    // remembered as a success, so status 0 still ends as "Canceled".
    toolSays(path());
    toolExits(0, false);
    EXPECT_TRUE(handedOn_.empty());
    EXPECT_FALSE(activity().isBusy());
    EXPECT_EQ(hudLabels(), QStringList{"Canceled"});
}

// A real process: a tool that writes the file whole, names it, and then waits to be let go.
// The capture is handed on while the tool still runs, and the tool is reaped when it ends.
TEST_F(Capturer, ARealToolsFileIsReadWhileTheToolStillRunsAndTheToolIsReaped) {
    const auto pidFile = home_ / "tool.pid";
    const auto letGo = home_ / "let-go";
    const auto picture = home_ / "picture.png";
    test::writeFile(picture, test::qtPngWithText({{"kMDItemScreenCaptureGlobalRect", "5,6,70,80"}}));
    const auto tool = home_ / "tool";
    // The arguments are "-i" and the file; the temporary is renamed into place, as the tool does.
    test::writeFile(tool, "#!/bin/sh\n"
                    "echo $$ > \"$PID_FILE\"\n"
                    "cp \"$PICTURE\" \"$2.part\" && mv \"$2.part\" \"$2\" && echo \"$2\"\n"
                    "while [ ! -e \"$LET_GO\" ]; do sleep 0.01; done\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    // The child process inherits these variables, so they must be set before the capture launches
    // it and stay set while it runs.
    const test::ScopedEnvironment environment[] = {{"PID_FILE", pidFile.string()},
                                             {"PICTURE", picture.string()},
                                             {"LET_GO", letGo.string()}};
    // Starts from the fixture's services and replaces only the launcher, so the HUD, alerts and
    // screen access remain fakes.
    auto services = platform::desktop::Desktop::services();
    services.processes = std::make_shared<platform::PosixProcessLauncher>();
    const platform::desktop::ScopedDesktop realProcesses(services);
    // However the test ends, the tool ends too, before the executor its end is posted to.
    const std::shared_ptr<void> releaseTool(nullptr, [&](void*) {
        test::writeFile(letGo, "");
        std::error_code error;
        const auto pid = std::filesystem::exists(pidFile, error) ? test::readFile(pidFile) : std::string();
        // The script's echo ends the number with a newline, which is cut off: "4242\n" gives
        // /proc/4242.
        const std::filesystem::path entry = "/proc/" + pid.substr(0, pid.find('\n'));
        // An empty pid means the tool never started. It has to be tested first, since the path
        // would then be /proc/ itself, which never goes away, and the wait would last until its
        // bound.
        runUntil([&] { return pid.empty() || !std::filesystem::exists(entry); });
        executor_->runUntilIdle();
    });

    std::weak_ptr<ScreenCapturer> weak;
    {
        auto capturer = makeCapturer(tool);
        weak = capturer;
        capturer->capture({.showsProgress = true});
    }
    ASSERT_TRUE(runUntil([this] { return !handedOn_.empty(); }, std::chrono::seconds(60)));
    EXPECT_EQ(handedOn_, std::vector<std::filesystem::path>{captureFile()});
    // The script writes its pid before it copies the picture, so this file is sure to exist once
    // the picture has been handed on.
    const auto pid = test::readFile(pidFile);
    const std::filesystem::path process = "/proc/" + pid.substr(0, pid.find('\n'));
    ASSERT_TRUE(std::filesystem::exists(process));
    // A zombie still has a /proc entry, so existence alone proves nothing. In stat the state
    // letter follows the command name in parentheses, and ") Z " would mean the tool had ended
    // without being reaped.
    EXPECT_EQ(test::readFile(process / "stat").find(") Z "), std::string::npos) << "the tool has not ended yet";

    done_();
    done_ = nullptr;
    EXPECT_FALSE(activity().isBusy());
    test::writeFile(letGo, "");
    EXPECT_TRUE(runUntil([&] { return weak.expired(); }, std::chrono::seconds(60))) << "the tool's end was never seen";
    // The entry goes only when the parent has collected the exit status, so its absence shows that
    // the tool was reaped and did not merely end.
    EXPECT_FALSE(std::filesystem::exists(process)) << "the tool was left a zombie";
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_EQ(handedOn_.size(), 1U);
}

TEST_F(Capturer, ThePreviousAreaIsStoredBeforeItsFileGoesAndAskedForWithoutASelection) {
    // The area is known only from the text inside the last picture, so it must be read and stored
    // before that picture is deleted.
    writePreviousCapture(QStringLiteral("10,20,300,40"));
    auto capturer = makeCapturer();
    capturer->capture({.previousArea = true, .showsProgress = true});
    ASSERT_TRUE(launched());
    EXPECT_EQ(arguments(), (Strings{"-R", "10,20,300,40", path()}));
    EXPECT_EQ(SettingsKeys::previousCaptureAread().value(), "10,20,300,40");
    // With the old picture gone, a file found later can only come from the new run. A leftover
    // would make a canceled capture look successful.
    EXPECT_FALSE(std::filesystem::exists(captureFile()));
}

TEST_F(Capturer, AnUnreadablePreviousAreaFallsBackToTheDefaultSquare) {
    writePreviousCapture(QStringLiteral("not a rectangle"));
    auto capturer = makeCapturer();
    capturer->capture({.previousArea = true, .showsProgress = true});
    ASSERT_TRUE(launched());
    // The fallback is also written to the setting, so the stored area and the one passed to the
    // tool stay the same.
    EXPECT_EQ(arguments(), (Strings{"-R", "0,0,100,100", path()}));
    EXPECT_EQ(SettingsKeys::previousCaptureAread().value(), "0,0,100,100");
}

struct SoundCase {
    const char* name;
    bool sound;
    bool previousArea;
    // The path is left out because it depends on the test's home folder. The test appends it, as
    // the tool expects it last.
    Strings before;  // the arguments before the file's path
};

class SoundPlacement : public Capturer, public ::testing::WithParamInterface<SoundCase> {};

// The two kinds of capture place -x differently: after -i in a selection, but ahead of -R, which
// must be followed directly by its rectangle.
TEST_P(SoundPlacement, SilenceGoesSecondInASelectionAndFirstForThePreviousArea) {
    settings_->set("Sound", GetParam().sound);
    if (GetParam().previousArea) writePreviousCapture(QStringLiteral("1,2,3,4"));
    auto capturer = makeCapturer();
    capturer->capture({.previousArea = GetParam().previousArea, .showsProgress = true});
    ASSERT_TRUE(launched());
    auto expected = GetParam().before;
    expected.push_back(path());
    EXPECT_EQ(arguments(), expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundPlacement,
                         ::testing::Values(SoundCase{"Selection", false, false, {"-i"}},
                                           SoundCase{"SilentSelection", true, false, {"-i", "-x"}},
                                           SoundCase{"PreviousArea", false, true, {"-R", "1,2,3,4"}},
                                           SoundCase{"SilentPreviousArea", true, true, {"-x", "-R", "1,2,3,4"}}),
                         test::CaseName());

TEST_F(Capturer, APreviousAreaWithoutAFileRunsAsASelection) {
    auto capturer = makeCapturer();
    capturer->capture({.previousArea = true, .showsProgress = true});
    ASSERT_TRUE(launched());
    // Without an earlier picture there is no rectangle to repeat, so the user is asked to select,
    // with no -R and no default square.
    EXPECT_EQ(arguments(), (Strings{"-i", path()}));
}

TEST_F(Capturer, ACaptureWhileAnotherRunsDoesNothingAtAll) {
    // The starting value is the opposite of what the capture below asks for, so any write to the
    // override would show.
    captureLineBreaksOverride = true;
    const auto other = activity().beginSelection();
    ASSERT_TRUE(other);
    // Refused access together with the noted refusal would raise an alert if the capture got that
    // far. Zero probes shows that the busy check comes before the permission check.
    desktop_.screenAccess->granted = false;
    settings_->set("Permissions", true);

    makeCapturer()->capture({.lineBreaks = false, .showsProgress = true});
    EXPECT_EQ(captureLineBreaksOverride, true);
    EXPECT_EQ(desktop_.screenAccess->probes, 0);
    EXPECT_TRUE(desktop_.alerts->shown.empty());
    EXPECT_TRUE(desktop_.processes->launches.empty());
    EXPECT_TRUE(hudLabels().isEmpty());
    // The running operation must keep its own id. A capture that ended or replaced it would break
    // the one that is really in progress.
    EXPECT_EQ(activity().operationID(), other);
}

TEST_F(Capturer, TheLineBreakChoiceOfTheCaptureIsKeptForItsReading) {
    auto capturer = makeCapturer();
    capturer->capture({.lineBreaks = false, .showsProgress = true});
    // Checked before the executor runs, so the choice is already stored when capture() returns.
    EXPECT_EQ(captureLineBreaksOverride, false);
    ASSERT_TRUE(launched());
    // Ends the first operation. Otherwise the next capture would be turned away as busy and leave
    // the override at false.
    toolExits(1, false);

    makeCapturer()->capture({.showsProgress = true});
    // Leaving the choice out clears the earlier one, so one capture's line-break setting cannot
    // leak into the next.
    EXPECT_EQ(captureLineBreaksOverride, std::nullopt);
}

TEST_F(Capturer, TheFirstRefusedScreenIsNotedQuietlyAndLaterOnesAsk) {
    desktop_.screenAccess->granted = false;
    // The first refusal only sets the permissions flag and ends the operation. That flag is what
    // makes the second attempt show the alert.
    makeCapturer()->capture({.showsProgress = true});
    EXPECT_TRUE(SettingsKeys::permissions().value());
    EXPECT_TRUE(desktop_.alerts->shown.empty());
    EXPECT_FALSE(activity().isBusy());

    desktop_.alerts->responses = {alertFirstButtonReturn};
    makeCapturer()->capture({.showsProgress = true});
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    EXPECT_EQ(desktop_.alerts->shown[0].messageText,
              QStringLiteral("Corvane was previously denied access to capture your screen"));
    EXPECT_EQ(desktop_.alerts->shown[0].buttons, (QStringList{"OK", "Open System Preferences"}));
    // Answering "OK" gives up the capture: the operation is released, no settings pane opens and
    // no tool starts.
    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(desktop_.workspace->settingsPanes.isEmpty());
    EXPECT_TRUE(desktop_.processes->launches.empty());
    EXPECT_TRUE(hudLabels().isEmpty());
}

TEST_F(Capturer, TheDeniedAlertCanOpenTheSettingsOrBeClosedToTryAnyway) {
    desktop_.screenAccess->granted = false;
    // Setting the flag beforehand skips the quiet first refusal, so both captures below reach the
    // alert.
    settings_->set("Permissions", true);
    // The answers are used in order. The first capture opens the settings and stops, while the
    // second, whose alert is merely closed, goes on to launch although access is still refused.
    desktop_.alerts->responses = {alertSecondButtonReturn, alertClosedReturn};

    makeCapturer()->capture({.showsProgress = true});
    EXPECT_EQ(desktop_.workspace->settingsPanes,
              QStringList{"x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"});
    EXPECT_FALSE(activity().isBusy());
    EXPECT_TRUE(desktop_.processes->launches.empty());

    makeCapturer()->capture({.showsProgress = true});
    EXPECT_TRUE(launched());
}

TEST_F(Capturer, CaptureModeShortcutsAreLiveOnlyWhileTheToolRuns) {
    registerCaptureModeShortcuts();
    auto capturer = makeCapturer();
    capturer->capture({.showsProgress = true});
    ASSERT_TRUE(launched());
    EXPECT_TRUE(keys_->calls.empty()) << "switched on by the main loop's next turn, not during the call";
    executor_->runUntilIdle();
    EXPECT_EQ(keys_->calls, (Strings{"grab Ctrl+s", "grab Ctrl+l", "grab Ctrl+h"}));
    for (const auto name : captureModeShortcuts) EXPECT_TRUE(hotkeys_.isLive(name));
    keys_->calls.clear();
    // done_ is not called here, so the keys are released by the end of the tool and not by the end
    // of recognition.
    toolExits(0, true);
    EXPECT_EQ(keys_->calls, (Strings{"ungrab Ctrl+s", "ungrab Ctrl+l", "ungrab Ctrl+h"}));
    for (const auto name : captureModeShortcuts) EXPECT_FALSE(hotkeys_.isLive(name));
}

TEST_F(Capturer, AToolThatCannotStartFailsAndSwitchesTheShortcutsBackOff) {
    registerCaptureModeShortcuts();
    desktop_.processes->failNextLaunchWithErrno = ENOENT;
    makeCapturer()->capture({.showsProgress = true});
    // The executor is not run between the call and these checks, so a failed launch has to be
    // cleaned up before capture() returns.
    EXPECT_FALSE(activity().isBusy());
    EXPECT_EQ(announcements(), QStringList{"Screen Capture Failed"});
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_FALSE(keys_->calls.empty()) << "switched on before the launch";
    for (const auto name : captureModeShortcuts) EXPECT_FALSE(hotkeys_.isLive(name));
    // isLive() gives the hotkey center's view and held the grabber's. Both are checked so that no
    // key stays grabbed behind a shortcut that counts as off.
    EXPECT_TRUE(keys_->held.empty());
}

TEST_F(Capturer, TheCapturerLivesUntilItsToolHasExited) {
    std::weak_ptr<ScreenCapturer> weak;
    {
        auto capturer = makeCapturer();
        weak = capturer;
        capturer->capture({.showsProgress = true});
    }
    ASSERT_TRUE(launched());
    EXPECT_FALSE(weak.expired());
    toolExits(0, true);
    ASSERT_EQ(handedOn_.size(), 1U);
    // The recorded callback is the last thing that might hold the capturer, so it is dropped
    // before checking that the exit released the rest.
    done_ = nullptr;
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace corvane::pipeline
