/*
 * Checks how a failed reading is presented: which alert text, buttons and support code an error
 * leads to, and what happens after the answer. A test scripts the fake alerts, calls
 * presentRecognitionFailure(), and then looks at the recorded alerts, the HUDs, the log, the
 * pasteboard and state().lastDiagnostics. A relaunch is posted to the main executor, so it shows
 * up in relaunches_ after takeHUDs() or runUntilIdle() has run. Further tests cover cancellation,
 * failures that arrive while an alert or a relaunch is in progress, and copying the diagnostics
 * report.
 */
#include "Corvane/pipeline/recovery/PresentRecognitionFailure.h"

#include "Corvane/pipeline/recovery/DiagnosticsReport.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Log.h"
#include "tests/Corvane/pipeline/recovery/FailureAlertFixture.h"
#include "tests/TextRecognitionSupport/recovery/DiagnosticsFixtures.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace corvane::pipeline::TextRecognition {
namespace {

using namespace corvane::test;
using platform::desktop::alertClosedReturn;
using platform::desktop::alertFirstButtonReturn;
using platform::desktop::alertSecondButtonReturn;

// In the form takeHUDs() builds: label, emoji, height.
const QString failedHUD = QStringLiteral("Failed 👎 180");

// A compute failure of the E5RT runtime with code 13 while the model cache holds entries.
RecognitionDiagnostics cacheTroubleRecord(bool cacheIsEmpty = false) {
    // The runtime named in the last details decides the support code: this record gives 1102, the
    // espresso one below 1307, and a bare VNErrorDomain 9 without a record 1001.
    auto record = failedRecord("01", {attempt("automatic", "E", {details("VNErrorDomain", 9)})},
                               {details("VNErrorDomain", 9, "e5rt", 13)});
    // The flag decides what the alert offers: entries in the cache lead to Clear Cache and
    // Restart, an empty cache to a plain restart. The support code is 1102 in both cases.
    record.e5rtCache = {E5RTCache::present{cacheIsEmpty}};
    // A fixed ID, different from that of espressoRecord(), lets a test tell which of the two
    // failures was recorded last.
    record.incidentID = "C0FFEE00-0000-4000-8000-000000000013";
    return record;
}

// A compute failure of the Espresso runtime on the main processor.
RecognitionDiagnostics espressoRecord() {
    auto record = failedRecord("01", {attempt("cpu", "E", {details("VNErrorDomain", 9, "espresso")})},
                               {details("VNErrorDomain", 9, "espresso")});
    record.incidentID = "E5920000-0000-4000-8000-000000000001";
    return record;
}

// Wraps a record as a failed reading would carry it, so that the presentation uses this record
// with its fixed incident ID.
platform::ErrorPtr failure(RecognitionDiagnostics record) {
    return std::make_shared<RecognitionFailure>(platform::makeError("VNErrorDomain", 9), std::move(record));
}

// The three texts end right before the support code, and the test appends it: this one is expected
// to end in "Error code: 1102". They must stay defined above failureCases, whose rows copy them
// during static initialization, which runs in order of definition within a file.
const QString clearCacheText = QStringLiteral(
    "Clearing Corvane’s recognition cache and restarting may resolve this issue. You can copy diagnostics to share "
    "with support.\n\nError code: ");
const QString restartText = QStringLiteral(
    "Text recognition couldn’t finish. Restart Corvane and try again. You can copy diagnostics to share with "
    "support.\n\nError code: ");
const QString tryAgainText = QStringLiteral(
    "Text recognition couldn’t finish. Please try again. You can copy diagnostics to share with support.\n\nError "
    "code: ");
const QStringList clearCacheButtons{QStringLiteral("Clear Cache and Restart"), QStringLiteral("Not Now")};
const QStringList restartButtons{QStringLiteral("Restart Corvane"), QStringLiteral("Not Now")};
const QStringList okButton{QStringLiteral("OK")};

struct FailureCase {
    const char* name;
    // A function, so that the error is built inside the running test and not during static
    // initialization.
    std::function<platform::ErrorPtr()> error;
    QString informativeText;  // before the support code
    std::string supportCode;
    QStringList buttons;
    // Three outcomes in one field: true relaunches and clears the cache, false relaunches and
    // keeps it, and no value means no relaunch at all.
    std::optional<bool> firstButtonRelaunchClearing;  // none: the first button only declines
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

const FailureCase failureCases[] = {
    {"ComputeFailureSuggestingACacheReset", [] { return failure(cacheTroubleRecord()); }, clearCacheText, "1102",
     clearCacheButtons, true},
    {"ComputeFailureWithAnEmptyCache", [] { return failure(cacheTroubleRecord(true)); }, restartText, "1102",
     restartButtons, false},
    {"ComputeFailureOfAnotherRuntime", [] { return failure(espressoRecord()); }, restartText, "1307", restartButtons,
     false},
    {"BareComputeError", [] { return platform::makeError("VNErrorDomain", 9); }, restartText, "1001", restartButtons,
     false},
    {"ImageRefused", [] { return platform::makeError("VNErrorDomain", 13); }, tryAgainText, "2001", okButton,
     std::nullopt},
    {"FileUnreadable", [] { return platform::makeError("NSCocoaErrorDomain", 260); }, tryAgainText, "3001", okButton,
     std::nullopt},
    {"AnyOtherError", [] { return platform::makeError("org.example.Other", 7); }, tryAgainText, "4001", okButton,
     std::nullopt},
};

class PresentRecognitionFailure : public FailureAlertTest {};

class FailureTable : public PresentRecognitionFailure, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTable, ShowsOneAlertWithTheTextsButtonsAndSupportCode) {
    const auto& row = GetParam();
    platform::LogCapture log;
    bool showingWhileUp = false;
    // The hook runs while the alert is up, the one moment at which isShowingFailureAlert() should
    // be true; after the call it must be false again.
    desktop_.alerts->whileShown = [&](const auto&) { showingWhileUp = isShowingFailureAlert(); };

    presentRecognitionFailure(*row.error());

    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    const auto& alert = desktop_.alerts->shown.front();
    EXPECT_EQ(alert.messageText, QStringLiteral("Text Recognition Failed"));
    EXPECT_EQ(alert.informativeText, row.informativeText + QString::fromStdString(row.supportCode));
    EXPECT_EQ(alert.buttons, row.buttons);
    ASSERT_TRUE(alert.stayOpenButton.has_value());
    EXPECT_EQ(alert.stayOpenButton->title, QStringLiteral("Copy Diagnostics"));
    EXPECT_EQ(alert.stayOpenButton->toolTip,
              QStringLiteral("Copies technical error details without your image or recognized text."));
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("Capture Text Failed")});

    // Bare platform errors leave a diagnostics record behind too, so the support code can be read
    // from the state for each row.
    ASSERT_TRUE(state().lastDiagnostics.has_value());
    EXPECT_EQ(state().lastDiagnostics->supportCode(), row.supportCode);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries.front().category, "TextRecognitionRecovery");
    // rfind with position 0 can match only at the start, which makes this a prefix check. For code
    // 1102 the entry has to begin with "OCR failed: supportCode=1102, incident="; the incident ID
    // after it is not checked.
    EXPECT_EQ(entries.front().redacted().rfind("OCR failed: supportCode=" + row.supportCode + ", incident=", 0), 0U);

    EXPECT_TRUE(showingWhileUp);
    EXPECT_FALSE(isShowingFailureAlert());
}

TEST_P(FailureTable, TheFirstButtonRelaunchesForAComputeFailureElseShowsFailed) {
    const auto& row = GetParam();
    desktop_.alerts->responses = {alertFirstButtonReturn};
    presentRecognitionFailure(*row.error());

    // This has to come before the look at relaunches_: takeHUDs() runs the executor until idle,
    // and that is when a posted relaunch reaches the recorder.
    const auto huds = takeHUDs();
    // Tests whether a value is present, not what it is: a row holding false still expects a
    // relaunch, one that keeps the cache.
    if (row.firstButtonRelaunchClearing) {
        ASSERT_EQ(relaunches_.size(), 1U);
        EXPECT_EQ(relaunches_.front().resetCache, *row.firstButtonRelaunchClearing);
        EXPECT_TRUE(isRestarting());
        EXPECT_TRUE(huds.isEmpty()) << huds.join(u',').toStdString();
    } else {
        EXPECT_TRUE(relaunches_.empty());
        EXPECT_FALSE(isRestarting());
        EXPECT_EQ(huds, QStringList{failedHUD});
    }
}

TEST_P(FailureTable, DecliningOrClosingTheAlertShowsFailedAndNeverRelaunches) {
    const auto& row = GetParam();
    for (const auto response : {alertSecondButtonReturn, alertClosedReturn}) {
        // Rows with a lone OK button have no second button to press, so for them only closing is
        // tried.
        if (response == alertSecondButtonReturn && row.buttons.size() < 2) continue;
        desktop_.alerts->responses = {response};
        presentRecognitionFailure(*row.error());
        // takeHUDs() closes the windows it reports, so the second pass sees just its own HUD.
        EXPECT_EQ(takeHUDs(), QStringList{failedHUD}) << response;
    }
    // Both passes have already run the executor, so a relaunch posted by mistake would be in the
    // list by now.
    EXPECT_TRUE(relaunches_.empty());
    EXPECT_FALSE(isRestarting());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTable, ::testing::ValuesIn(failureCases), CaseName{});

TEST_F(PresentRecognitionFailure, ACancelledReadingOnlyHidesTheProgress) {
    auto& activity = CaptureActivity::shared();
    const auto operation = activity.beginSelection();
    ASSERT_TRUE(operation.has_value());
    activity.beginRecognition(*operation, true);
    ASSERT_TRUE(activity.hasPendingProgress());
    // Planted beforehand, so that the checks at the end can show that a cancellation leaves the
    // latest diagnostics untouched.
    state().lastDiagnostics = espressoRecord();
    platform::LogCapture log;

    // Cancellation arrives in two forms, as its own error type and as a Cocoa error code, and both
    // have to be recognized.
    presentRecognitionFailure(platform::CancellationError());
    presentRecognitionFailure(*platform::makeError("NSCocoaErrorDomain", 3072));

    EXPECT_FALSE(activity.hasPendingProgress());
    // The activity is a shared object that outlives this test, so the operation begun here is also
    // ended here.
    activity.finish(*operation);
    EXPECT_TRUE(desktop_.alerts->shown.empty());
    EXPECT_TRUE(announcements().isEmpty());
    EXPECT_TRUE(log.entries().empty());
    ASSERT_TRUE(state().lastDiagnostics.has_value());
    EXPECT_EQ(state().lastDiagnostics->incidentID, espressoRecord().incidentID);
    EXPECT_TRUE(takeHUDs().isEmpty());
}

TEST_F(PresentRecognitionFailure, ASecondFailureWhileTheAlertIsUpIsOnlyRecordedAndLogged) {
    platform::LogCapture log;
    int failuresDuringAlert = 0;
    desktop_.alerts->whileShown = [&](const auto&) {
        // The failure raised below comes from inside the alert hook. Were it to bring up an alert
        // of its own, the hook would run again; the counter then stops the recursion, and the
        // check for exactly 1 fails.
        if (failuresDuringAlert++ > 0) return;
        presentRecognitionFailure(*platform::makeError("VNErrorDomain", 13));
    };
    desktop_.alerts->responses = {alertFirstButtonReturn};

    presentRecognitionFailure(*failure(cacheTroubleRecord()));

    EXPECT_EQ(desktop_.alerts->shown.size(), 1U);
    EXPECT_EQ(failuresDuringAlert, 1);
    EXPECT_EQ(announcements().size(), 1);
    ASSERT_TRUE(state().lastDiagnostics.has_value());
    EXPECT_EQ(state().lastDiagnostics->supportCode(), "2001");
    EXPECT_EQ(log.entries().size(), 2U);
    // The answer belongs to the alert on screen, that of the first failure.
    ASSERT_EQ(relaunches_.size(), 0U);
    // The relaunch is posted and not run inside the call, hence none before this line and one
    // after it.
    executor_->runUntilIdle();
    ASSERT_EQ(relaunches_.size(), 1U);
    // Clearing the cache belongs to the first failure. The second one, code 2001, offers just OK
    // and would not relaunch.
    EXPECT_TRUE(relaunches_.front().resetCache);
    EXPECT_FALSE(isShowingFailureAlert());
}

TEST_F(PresentRecognitionFailure, AFailureDuringARelaunchIsOnlyRecordedAndLogged) {
    desktop_.alerts->responses = {alertFirstButtonReturn};
    presentRecognitionFailure(*failure(espressoRecord()));
    // The recording relauncher never reports a failure by itself, so the restart stays in progress
    // for the rest of the test.
    ASSERT_TRUE(isRestarting());
    // Started after the first failure, so the single entry expected below is that of the second.
    platform::LogCapture log;

    presentRecognitionFailure(*failure(cacheTroubleRecord()));

    // The one alert is that of the first failure.
    EXPECT_EQ(desktop_.alerts->shown.size(), 1U);
    ASSERT_TRUE(state().lastDiagnostics.has_value());
    EXPECT_EQ(state().lastDiagnostics->incidentID, cacheTroubleRecord().incidentID);
    EXPECT_EQ(log.entries().size(), 1U);
    EXPECT_TRUE(takeHUDs().isEmpty());
    EXPECT_EQ(relaunches_.size(), 1U);
}

TEST_F(PresentRecognitionFailure, CopyDiagnosticsCopiesTheSameReportAtEveryPressAndLeavesTheAlertUp) {
    // The fake presses the stay-open button this many times before it gives the scripted answer.
    desktop_.alerts->stayOpenPresses = 2;
    desktop_.alerts->responses = {alertSecondButtonReturn};
    presentRecognitionFailure(*failure(espressoRecord()));

    const platform::desktop::AlertButtonLabel copied{QStringLiteral("Diagnostics Copied"),
                                                     QStringLiteral("Diagnostics copied to clipboard")};
    ASSERT_EQ(desktop_.alerts->stayOpenLabels.size(), 2U);
    for (const auto& label : desktop_.alerts->stayOpenLabels) {
        EXPECT_EQ(label.title, copied.title);
        EXPECT_EQ(label.accessibleName, copied.accessibleName);
    }
    // Each press clears before it sets, so two presses leave two pairs.
    EXPECT_EQ(desktop_.pasteboard->events, (std::vector<std::string>{"clear", "set", "clear", "set"}));
    EXPECT_EQ(desktop_.pasteboard->string(), QString::fromStdString(espressoRecord().report()));
    // Copying answered nothing: the answer was the alert's own "Not Now".
    EXPECT_EQ(takeHUDs(), QStringList{failedHUD});
}

TEST_F(PresentRecognitionFailure, TheCopiedReportIsTheOneOfTheFailureOnScreen) {
    QStringList copies;
    // Presses the button by hand instead of through stayOpenPresses, because a second failure has
    // to happen between the two presses.
    desktop_.alerts->whileShown = [&](const platform::desktop::Alert& alert) {
        const auto pressCopy = [&] {
            alert.stayOpenButton->onPress();
            copies << desktop_.pasteboard->string().value_or(QString());
        };
        pressCopy();
        // A later failure, which the alert does not show, changes the latest diagnostics.
        presentRecognitionFailure(*platform::makeError("VNErrorDomain", 13));
        pressCopy();
    };
    presentRecognitionFailure(*failure(espressoRecord()));

    const QString report = QString::fromStdString(espressoRecord().report());
    EXPECT_EQ(copies, (QStringList{report, report}));
    // The latest diagnostics did move on to the second failure while both copies kept the first
    // one's report. The button is therefore bound to the failure on screen, not to the latest
    // state.
    EXPECT_EQ(state().lastDiagnostics->supportCode(), "2001");
}

TEST_F(PresentRecognitionFailure, TheReportCarriesTheWarmUpsAfterABlankLine) {
    EXPECT_EQ(diagnosticsReport(), std::nullopt);
    auto warmUp = espressoRecord();
    warmUp.outcome = "recovered";
    warmUp.route = "W";
    state().warmUpDiagnostics = warmUp;
    // A warm-up record alone makes no report; there has to be a failed reading for it to be
    // attached to.
    EXPECT_EQ(diagnosticsReport(), std::nullopt);

    desktop_.alerts->stayOpenPresses = 1;
    desktop_.alerts->responses = {alertSecondButtonReturn};
    presentRecognitionFailure(*failure(cacheTroubleRecord()));

    const auto expected = cacheTroubleRecord().report() + "\n\nStartup warm-up report:\n" + warmUp.report();
    EXPECT_EQ(diagnosticsReport(), expected);
    EXPECT_EQ(desktop_.pasteboard->string(), QString::fromStdString(expected));

    // The report is put together when it is asked for: with the warm-up record gone, the same
    // failure is reported without the appendix.
    state().warmUpDiagnostics.reset();
    EXPECT_EQ(diagnosticsReport(), cacheTroubleRecord().report());
}

// A clipboard that another program holds on to: our text never lands.
class RefusingPasteboard final : public platform::desktop::Pasteboard {
public:
    // Clearing works but setString() stores nothing, so string() gives no value after a copy.
    // Neither call returns a result, which leaves reading the pasteboard back as the way to notice
    // the refusal.
    void clearContentsAndDeclareString() override { text_.reset(); }
    void setString(const QString&) override {}
    std::optional<QString> string() const override { return text_; }
    std::int64_t changeCount() const override { return 0; }

private:
    // Starts out filled, so that an empty pasteboard at the end proves that the copy got as far as
    // clearing it.
    std::optional<QString> text_ = QStringLiteral("held by another program");
};

TEST_F(PresentRecognitionFailure, ARefusedCopyTurnsTheButtonIntoARetry) {
    auto services = platform::desktop::Desktop::services();
    auto refusing = std::make_shared<RefusingPasteboard>();
    // Only the pasteboard is replaced; the alerts remain the fake that desktop_ points to and go
    // on recording labels.
    services.pasteboard = refusing;
    platform::desktop::ScopedDesktop withRefusingClipboard(services);

    desktop_.alerts->stayOpenPresses = 2;
    presentRecognitionFailure(*failure(espressoRecord()));

    ASSERT_EQ(desktop_.alerts->stayOpenLabels.size(), 2U);
    // The second press fails like the first and gives the same label, so the button stays usable
    // as a retry. Unlike the success label, this one carries no accessible name.
    for (const auto& label : desktop_.alerts->stayOpenLabels) {
        EXPECT_EQ(label.title, QStringLiteral("Couldn’t Copy — Try Again"));
        EXPECT_EQ(label.accessibleName, std::nullopt);
    }
    EXPECT_EQ(refusing->string(), std::nullopt);
}

}  // namespace
}  // namespace corvane::pipeline::TextRecognition
