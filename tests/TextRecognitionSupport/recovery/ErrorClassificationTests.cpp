/*
 * Runs error chains through the functions that decide whether a failure is a cancellation, whether
 * another attempt may help, and which category it belongs to. A table gives each chain a system
 * version and the expected answers, since some codes are judged differently by version. Further
 * tests cover a chain that loops back on itself, the search for runtime names in text, and
 * diagnosticsForError, which turns an error into a record or returns the one it already carries.
 */
#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "TextRecognitionSupport/recovery/RecoveryError.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VisionError.h"
#include "tests/support/ErrorFixtures.h"

#include <gtest/gtest.h>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::ErrorPtr;
using platform::vision::VisionError;
using test::chain;
using test::describedError;

constexpr const char* VN = "VNErrorDomain";
constexpr const char* Cocoa = "NSCocoaErrorDomain";
constexpr const char* URL = "NSURLErrorDomain";

// The wrapper carries an empty record, so the judgement can come only from the error inside it.
// The table wraps once and twice to show that the functions look through both layers.
ErrorPtr failureAround(ErrorPtr underlying) {
    return std::make_shared<RecognitionFailure>(std::move(underlying), RecognitionDiagnostics{});
}

// Makes the typed form of an error. The table expects it to be judged by its case on system 15,
// while on 14 even requestCancelled is treated as an ordinary error of category 3.
ErrorPtr vision(VisionError::Case errorCase, std::string message = "") {
    return std::make_shared<VisionError>(errorCase, std::move(message));
}

// The expected answers are linked: each cancellation row has category 3 and is not recoverable,
// and each recoverable row has category 0. The reverse does not hold, as RecoveryError has
// category 0 and yet must not be retried.
struct Case {
    const char* name;
    int systemMajor;
    ErrorPtr error;
    bool cancellation;
    bool recoverable;
    unsigned category;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Classification : public ::testing::TestWithParam<Case> {};

TEST_P(Classification, JudgesTheErrorChain) {
    const auto& c = GetParam();
    // The version has to be in force before the first judgement and stay so for all four, so the
    // profile lives until the end of the test.
    platform::ScopedCapabilityProfile profile({c.systemMajor});
    EXPECT_EQ(isCancellation(*c.error), c.cancellation);
    EXPECT_EQ(isRecoverable(*c.error), c.recoverable);
    EXPECT_EQ(failureCategory(*c.error), c.category);
    EXPECT_EQ(isComputeFailure(*c.error), c.category == 0);
}

// The first eight links are unknown and only the ninth could be recovered from. The table expects
// "not recoverable", which pins the search to eight links.
ErrorPtr nineWithOnlyTheLastRecoverable() {
    return chain({{"A", 1}, {"A", 2}, {"A", 3}, {"A", 4}, {"A", 5}, {"A", 6}, {"A", 7}, {"A", 8}, {VN, 9}});
}

ErrorPtr urlCancellationAt(int position) {
    std::vector<test::ChainLink> outer;
    ErrorPtr error = platform::makeError(URL, -999);
    // Each turn wraps the error built so far, so the cancellation ends up innermost. Position 8
    // takes seven wraps and is still found; position 9 takes eight and lies beyond the limit.
    for (int i = 1; i < position; ++i) error = platform::makeError("Outer", i, platform::withUnderlying({}, error));
    return error;
}

// A code that forbids a retry wins wherever it stands in the chain: VN 10, Other 1, VN 16 gives
// category 3 although the first link is recoverable. An unknown inner error does no such harm, so
// VN 9 over Other 5 stays recoverable. A runtime name in the message lifts VN 6 from category 2 to
// 0 and makes VN 22 recoverable on 12, but it cannot rescue VN 14. Without such text, VN 22 is
// recoverable on 14 and not on 13.
INSTANTIATE_TEST_SUITE_P(
    Table, Classification,
    ::testing::Values(
        Case{"FailureAroundInvalidImage", 15, failureAround(platform::makeError(VN, 13)), false, false, 1},
        Case{"FailureAroundFailureAroundOperationFailed", 15,
             failureAround(failureAround(platform::makeError(VN, 3))), false, true, 0},
        Case{"OperationFailedOverMissingFile", 15, chain({{VN, 3}, {Cocoa, 260}}), false, false, 2},
        Case{"InternalErrorOverInvalidImage", 15, chain({{VN, 9}, {VN, 13}}), false, false, 1},
        Case{"OutOfMemory", 15, platform::makeError(VN, 10), false, true, 0},
        Case{"UnsupportedDeviceOn14", 14, platform::makeError(VN, 22), false, true, 0},
        Case{"UnsupportedStageOn14", 14, platform::makeError(VN, 21), false, true, 0},
        Case{"UnsupportedDeviceOn13", 13, platform::makeError(VN, 22), false, false, 3},
        Case{"UnsupportedDeviceOn12MentioningTheRuntime", 12,
             describedError(VN, 22, "ANECF compile failed"), false, true, 0},
        Case{"IOErrorMentioningEspressoInCapitals", 15, describedError(VN, 6, "ESPRESSO context lost"), false,
             true, 0},
        Case{"IOErrorPlain", 15, describedError(VN, 6, "read error"), false, false, 2},
        Case{"InvalidFileName", 15, platform::makeError(Cocoa, 258), false, false, 3},
        Case{"NoReadPermission", 15, platform::makeError(Cocoa, 257), false, false, 2},
        Case{"InvalidFormat", 15, platform::makeError(VN, 2), false, false, 1},
        Case{"InvalidArgumentStopsEvenWithRuntimeText", 15, describedError(VN, 14, "e5rt failed"), false, false, 3},
        Case{"RequestCancelled", 15, platform::makeError(VN, 1), true, false, 3},
        Case{"UserCancelled", 15, platform::makeError(Cocoa, 3072), true, false, 3},
        Case{"URLCancelledEighth", 15, urlCancellationAt(8), true, false, 3},
        Case{"URLCancelledNinthIsUnseen", 15, urlCancellationAt(9), false, false, 3},
        Case{"TaskCancellationNested", 15,
             platform::makeError(VN, 9, platform::withUnderlying({}, std::make_shared<platform::CancellationError>())),
             true, false, 3},
        Case{"NineWithOnlyTheNinthRecoverable", 15, nineWithOnlyTheLastRecoverable(), false, false, 3},
        Case{"RecoverableOuterOverUnknownInner", 15, chain({{VN, 9}, {"Other", 5}}), false, true, 0},
        Case{"StopCodeAfterRecoverableOverrides", 15, chain({{VN, 10}, {"Other", 1}, {VN, 16}}), false, false, 3},
        Case{"URLErrorStops", 15, chain({{VN, 3}, {URL, -1001}}), false, false, 3},
        Case{"RuntimeMentionedInNestedText", 15, chain({{"Other", 1}, {"Inner", 2, "espresso: bad plan"}}), false,
             true, 0},
        Case{"RecoveryErrorIsComputeButNotRecoverable", 15, std::make_shared<RecoveryError>(), false, false, 0},
        Case{"VisionIOErrorNamingE5RTInCapitals", 15, vision(VisionError::Case::ioError, "E5RT: bundle missing"),
             false, true, 0},
        Case{"VisionIOErrorPlain", 15, vision(VisionError::Case::ioError, "disk"), false, false, 2},
        Case{"VisionInvalidImage", 15, vision(VisionError::Case::invalidImage, "bad"), false, false, 1},
        Case{"VisionInvalidFormat", 15, vision(VisionError::Case::invalidFormat, "bad"), false, false, 1},
        Case{"VisionOutOfMemory", 15, vision(VisionError::Case::outOfMemory, "x"), false, true, 0},
        Case{"VisionUnsupportedRevisionEvenNamingTheRuntime", 15,
             vision(VisionError::Case::unsupportedRevision, "espresso"), false, false, 3},
        Case{"VisionRequestCancelled", 15, vision(VisionError::Case::requestCancelled), true, false, 3},
        Case{"VisionErrorBefore15IsAnOrdinaryError", 14, vision(VisionError::Case::requestCancelled), false, false,
             3}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Classification, SelfReferentialChainEnds) {
    auto loop = std::make_shared<test::MutableError>("Loop", 1);
    // The error now owns itself, so a search without a limit would never return.
    loop->setUnderlying(loop);
    EXPECT_FALSE(isCancellation(*loop));
    EXPECT_FALSE(isRecoverable(*loop));
    EXPECT_EQ(failureCategory(*loop), 3U);
    // Drops the self-reference; otherwise the shared pointer would keep the error alive for ever.
    // The checks above do not stop the test on failure, so this line is reached even then.
    loop->breakCycle();
}

// The match ignores case and may sit anywhere in the text. In the negative example each name is
// split or one letter short, so partial names must not count.
TEST(Classification, MentionsComputeRuntime) {
    EXPECT_TRUE(mentionsComputeRuntime("E5rt"));
    EXPECT_TRUE(mentionsComputeRuntime("the EsPrEsSo engine"));
    EXPECT_TRUE(mentionsComputeRuntime("anecf"));
    EXPECT_FALSE(mentionsComputeRuntime("e5 rt espress anec"));
    EXPECT_FALSE(mentionsComputeRuntime(""));
}

TEST(DiagnosticsForError, PlainErrorsGetAFreshRecordAndFailuresKeepTheirOwn) {
    auto plain = platform::makeError(VN, 13);
    auto made = diagnosticsForError(*plain);
    EXPECT_EQ(made.route, "U");
    EXPECT_TRUE(made.attempts.empty());
    EXPECT_EQ(made.configuration, "Configuration: unavailable\nImage dimensions: unknown");
    EXPECT_EQ(made.outcome, "failed");
    // The record writes the category as two digits counted from one: this error has category 1 in
    // the table above and becomes "02" here.
    EXPECT_EQ(made.category, "02");
    ASSERT_EQ(made.finalErrors.size(), 1U);
    EXPECT_EQ(made.finalErrors[0].code, 13);

    // These values contradict what a fresh record for the same error would hold, "failed" and
    // "02". Getting them back unchanged shows that the failure's own record is returned and not
    // worked out again from the wrapped error.
    RecognitionDiagnostics own;
    own.incidentID = "FIXED";
    own.outcome = "recovered";
    own.category = "01";
    RecognitionFailure failure(plain, own);
    auto kept = diagnosticsForError(failure);
    EXPECT_EQ(kept.incidentID, "FIXED");
    EXPECT_EQ(kept.outcome, "recovered");
    EXPECT_EQ(kept.category, "01");
}

TEST(Logger, UsesTheRecoveryCategory) { EXPECT_EQ(logger().category(), "TextRecognitionRecovery"); }

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
