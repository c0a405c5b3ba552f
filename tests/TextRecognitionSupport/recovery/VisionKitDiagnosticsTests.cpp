/*
 * Covers the records kept for VisionKit readings, alone and as a fallback after Vision has failed.
 * A reading on its own becomes a new record with a single attempt. A fallback is added as one more
 * attempt to the record inside the Vision failure, or to a fresh record if the Vision error
 * carries none. Control then depends on the outcome: found text returns the recovered record and
 * logs it, while no text or a VisionKit error throws a failure around the Vision error, and a
 * cancellation is thrown as itself.
 */
#include "TextRecognitionSupport/recovery/VisionKitDiagnostics.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Log.h"
#include "tests/TextRecognitionSupport/recovery/DiagnosticsFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvane::TextRecognitionRecovery {
namespace {

using namespace corvane::test;
using platform::ErrorPtr;

// Every record made here lists a cache folder; keep it in a folder of the test's own.
class VisionKitDiagnostics : public ::testing::Test {
protected:
    // Must be declared before the environment override, which reads its path. Members are
    // destroyed in reverse, so the override ends before the folder goes.
    TemporaryFolder caches;
    ScopedEnvironment cacheHome{"XDG_CACHE_HOME", caches.path().string()};
    platform::ScopedBundleOverride bundle{{"org.example.Reader", "2.5"}};
};

TEST_F(VisionKitDiagnostics, AReadingWithTextIsOneSucceededAttempt) {
    const auto image = encodedImage(64, 32, "png");
    // A clock set by hand makes the creation time exact enough to compare.
    platform::ManualClock clock(fixedDate());
    const auto record = visionKitDiagnostics(image, "VisionKit", true, 1234, "Context: VisionKit user OCR", clock);
    EXPECT_EQ(record.route, "I");
    // The second line is derived from the encoded image, the first is the context passed in.
    EXPECT_EQ(record.configuration, "Context: VisionKit user OCR\nImage dimensions: 64x32");
    EXPECT_EQ(record.createdAt, fixedDate());
    ASSERT_EQ(record.attempts.size(), 1U);
    // Comparing a whole attempt also checks that the fields not set here, such as the errors, keep
    // their defaults.
    Attempt expected;
    expected.backend = "automatic";
    expected.api = "VisionKit";
    expected.state = "O";
    expected.phase = "recognition";
    expected.elapsedMilliseconds = 1234;
    EXPECT_EQ(record.attempts.front(), expected);
    EXPECT_EQ(record.category, "00");
    EXPECT_TRUE(record.finalErrors.empty());
    EXPECT_EQ(record.outcome, "succeeded");
    EXPECT_EQ(record.supportCode(), "none");
    EXPECT_EQ(record.e5rtCache, E5RTCache{E5RTCache::notFound{}});
}

TEST_F(VisionKitDiagnostics, AReadingWithoutTextIsOneNoTextAttempt) {
    const auto record = visionKitDiagnostics(encodedImage(8, 8, "png"), "VisionKit", false, 0, "Context: x");
    ASSERT_EQ(record.attempts.size(), 1U);
    EXPECT_EQ(record.attempts.front().state, "N");
    EXPECT_EQ(record.attempts.front().elapsedMilliseconds, 0);
    EXPECT_EQ(record.outcome, "no text");
    // A reading that finds nothing still counts as a run of the primary path.
    EXPECT_TRUE(record.didRunPrimaryPath());
}

// The record of a Vision run that failed on compute, as the recovery loop would throw it.
class Fallback : public VisionKitDiagnostics {
protected:
    // The order of these members matters: the failure at the end is built from the cause and the
    // record above it.
    ErrorPtr visionCause = platform::makeError("VNErrorDomain", 9);
    RecognitionDiagnostics visionRecord = [] {
        auto record = failedRecord("01", {attempt("automatic", "E", {details("VNErrorDomain", 9, "e5rt", 13)}),
                                          attempt("gpu", "C", {details("VNErrorDomain", 9, "e5rt", 13)})},
                                   {details("VNErrorDomain", 9, "e5rt", 13)});
        record.incidentID = "6B1E2C44-0D5A-4F3B-8E21-9C7D5A3B2F10";
        record.createdAt = fixedDate();
        record.route = "VG";
        record.configuration = "Context: user OCR\nImage dimensions: 300x200";
        record.hardware = {"Test CPU", 1, 1};
        // Differs from the "not found" that inspecting this fixture's empty cache folder gives, so
        // a fallback that looked again instead of keeping the recorded state would be noticed.
        record.e5rtCache = {E5RTCache::present{false}};
        return record;
    }();
    RecognitionFailure visionFailure{visionCause, visionRecord};

    // Returns a copy of the failure so that a test can examine it after the catch. An exception of
    // another type passes through and fails the test.
    static RecognitionFailure thrownBy(const std::function<void()>& call) {
        try {
            call();
        } catch (const RecognitionFailure& failure) {
            return failure;
        }
        // GoogleTest's fatal assertions need a void function, so this notes the failure and
        // returns a placeholder with a null cause.
        ADD_FAILURE() << "no RecognitionFailure was thrown";
        return RecognitionFailure(nullptr, {});
    }

    // The size is asserted before indexing. That assertion leaves only this helper; the calling
    // test carries on.
    void expectVisionRecordExtendedBy(const RecognitionDiagnostics& record, const Attempt& last) const {
        EXPECT_EQ(record.incidentID, visionRecord.incidentID);
        EXPECT_EQ(record.createdAt, visionRecord.createdAt);
        EXPECT_EQ(record.configuration, visionRecord.configuration);
        EXPECT_EQ(record.hardware, visionRecord.hardware);
        EXPECT_EQ(record.e5rtCache, visionRecord.e5rtCache);
        EXPECT_EQ(record.route, "VG+VK");
        ASSERT_EQ(record.attempts.size(), 3U);
        EXPECT_EQ(record.attempts[0], visionRecord.attempts[0]);
        EXPECT_EQ(record.attempts[1], visionRecord.attempts[1]);
        EXPECT_EQ(record.attempts[2], last);
    }
};

// The elapsed time equals the 870 that the tests pass in, and the API name equals their label.
Attempt fallbackAttempt(std::string state, std::vector<ErrorDetails> errors = {}) {
    Attempt result;
    result.backend = "automatic";
    result.api = "VisionKit fallback";
    result.elapsedMilliseconds = 870;
    result.state = std::move(state);
    result.phase = "recognition";
    result.selectedDevices = "automatic selection (no compute controls)";
    result.errors = std::move(errors);
    return result;
}

TEST_F(Fallback, FindingTextRecoversTheRunAndLogsIt) {
    platform::LogCapture capture;
    const auto record = recordFallbackAttempt(visionFailure, "VisionKit fallback", 870, FallbackOutcome::success(true));
    expectVisionRecordExtendedBy(record, fallbackAttempt("O"));
    EXPECT_EQ(record.category, "00");
    EXPECT_TRUE(record.finalErrors.empty());
    EXPECT_EQ(record.outcome, "recovered");
    EXPECT_EQ(record.supportCode(), "none");

    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries.front().level, platform::LogLevel::notice);
    EXPECT_EQ(entries.front().category, "TextRecognitionRecovery");
    // With no private segment, the redacted text below must contain the full report.
    for (const auto& segment : entries.front().segments) EXPECT_FALSE(segment.isPrivate);
    EXPECT_EQ(entries.front().redacted(),
              "OCR recovered through VisionKit fallback after Vision failed: " + record.report());
}

TEST_F(Fallback, FindingNoTextThrowsTheVisionFailureWithTheAttemptAdded) {
    platform::LogCapture capture;
    const auto failure = thrownBy(
        [&] { recordFallbackAttempt(visionFailure, "VisionKit fallback", 870, FallbackOutcome::success(false)); });
    expectVisionRecordExtendedBy(failure.diagnostics(), fallbackAttempt("N"));
    EXPECT_EQ(failure.diagnostics().category, "01");
    EXPECT_EQ(failure.diagnostics().finalErrors, visionRecord.finalErrors);
    EXPECT_EQ(failure.diagnostics().outcome, "failed");
    // The base is 1100 for e5rt code 13. The added attempt is in state N and so no failure, which
    // leaves the GPU attempt in state C to supply the 4.
    EXPECT_EQ(failure.diagnostics().supportCode(), "1104");
    // The failure wraps the Vision error itself, never a failure inside a failure.
    EXPECT_EQ(failure.underlying(), visionCause);
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(Fallback, AVisionKitErrorIsRecordedButTheVisionErrorIsThrown) {
    // The nested error checks that the attempt lists the whole chain, outermost first.
    const auto visionKitError = platform::makeError(
        "com.apple.VisionKit", 4, platform::withUnderlying({}, platform::makeError("NSPOSIXErrorDomain", 12)));
    const auto failure = thrownBy([&] {
        recordFallbackAttempt(visionFailure, "VisionKit fallback", 870, FallbackOutcome::failure(visionKitError));
    });
    expectVisionRecordExtendedBy(
        failure.diagnostics(),
        fallbackAttempt("E", {details("com.apple.VisionKit", 4), details("NSPOSIXErrorDomain", 12)}));
    EXPECT_EQ(failure.underlying(), visionCause);
    // VisionKit's errors stay in the attempt; the final errors remain those of Vision.
    EXPECT_EQ(failure.diagnostics().finalErrors, visionRecord.finalErrors);
    EXPECT_EQ(failure.diagnostics().outcome, "failed");
}

TEST_F(Fallback, APlainVisionErrorGetsAFreshRecord) {
    // Passing the bare error leaves no earlier record to extend, so the route starts from "U", the
    // fallback is the only attempt, and the final errors come from the error itself.
    const auto failure = thrownBy(
        [&] { recordFallbackAttempt(*visionCause, "VisionKit fallback", 870, FallbackOutcome::success(false)); });
    const auto& record = failure.diagnostics();
    EXPECT_EQ(record.route, "U+VK");
    ASSERT_EQ(record.attempts.size(), 1U);
    EXPECT_EQ(record.attempts.front(), fallbackAttempt("N"));
    EXPECT_EQ(record.finalErrors, std::vector<ErrorDetails>{details("VNErrorDomain", 9)});
    // Must precede the cast below, which would give null for a null pointer too.
    ASSERT_NE(failure.underlying(), nullptr);
    EXPECT_EQ(dynamic_cast<const RecognitionFailure*>(failure.underlying().get()), nullptr);
    // Compared by domain and code because the call receives a reference, not the shared pointer.
    EXPECT_EQ(failure.underlying()->domain(), "VNErrorDomain");
    EXPECT_EQ(failure.underlying()->code(), 9);
}

// A cancelled VisionKit reading must end silently like every other cancelled reading,
// not turn into the failure alert of the Vision error.
TEST_F(Fallback, ACancelledVisionKitReadingIsThrownAsTheCancellation) {
    platform::LogCapture capture;
    const ErrorPtr cancellation = std::make_shared<platform::CancellationError>();
    // The concrete type has to survive: throwing the dereferenced base pointer would slice the
    // error and miss this expectation.
    EXPECT_THROW(
        recordFallbackAttempt(visionFailure, "VisionKit fallback", 870, FallbackOutcome::failure(cancellation)),
        platform::CancellationError);
    EXPECT_TRUE(capture.entries().empty());
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
