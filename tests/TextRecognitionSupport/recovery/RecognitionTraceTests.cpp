/*
 * Checks RecognitionTrace, which collects the attempts of one run and turns them into a
 * diagnostics record. An attempt is begun, marked as recognizing, and then finished or recorded as
 * failed, and each step updates the last attempt in the list. Times come from a manual clock, so
 * elapsed values are exact. The final test builds an error full of private details and checks what
 * remains of it in the record.
 */
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/PosixError.h"
#include "tests/support/ErrorFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <regex>
#include <unistd.h>

namespace corvane {
namespace {

using TextRecognitionRecovery::Backend;

// The clock is declared first because traces read it again after construction. The cache variable
// and the bundle identifier together decide which folder makeDiagnostics inspects, so both are
// redirected.
class RecognitionTraceTest : public ::testing::Test {
protected:
    // The date and the uptime are separate values: createdAt comes from the date, while attempts
    // are timed from the uptime of 500 seconds.
    platform::ManualClock clock{platform::Date{std::chrono::seconds(1'700'000'000)}, 500.0};
    test::TemporaryFolder folder;
    test::ScopedEnvironment caches{"XDG_CACHE_HOME", (folder / "Caches").string()};
    platform::ScopedBundleOverride bundle{{"app.corvane.Corvane", "1.0"}};

    RecognitionTrace makeTrace(std::optional<std::span<const std::uint8_t>> image = std::nullopt) {
        return RecognitionTrace("P", "Configuration: test", image, clock);
    }
};

TEST_F(RecognitionTraceTest, StartsWithAFreshIncidentAndTheImageDimensions) {
    const auto png = test::encodedImage(1280, 720, "png");
    auto trace = makeTrace(png);
    // The pattern is a random UUID in capitals: the third group starts with the version digit 4
    // and the fourth with 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(trace.incidentID,
                                 std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << trace.incidentID;
    EXPECT_NE(trace.incidentID, makeTrace().incidentID);
    EXPECT_EQ(trace.createdAt, clock.now());
    EXPECT_EQ(trace.route, "P");
    EXPECT_EQ(trace.configuration, "Configuration: test\nImage dimensions: 1280x720");
    EXPECT_TRUE(trace.attempts.empty());
    EXPECT_FALSE(trace.attemptStartedAt.has_value());

    // No image and bytes that cannot be decoded are treated alike: the size is unknown, and
    // building the trace does not fail.
    const std::vector<std::uint8_t> garbage{1, 2, 3};
    for (auto image : {std::optional<std::span<const std::uint8_t>>(),
                       std::optional<std::span<const std::uint8_t>>(garbage)}) {
        EXPECT_EQ(makeTrace(image).configuration, "Configuration: test\nImage dimensions: unknown");
    }
}

TEST_F(RecognitionTraceTest, AnAttemptMovesThroughItsStates) {
    auto trace = makeTrace();
    trace.beginAttempt(Backend::gpu);
    ASSERT_EQ(trace.attempts.size(), 1U);
    const auto& attempt = trace.attempts.back();
    EXPECT_EQ(attempt.backend, "gpu");
    EXPECT_EQ(attempt.api, "unspecified");
    // The state starts as the failure that would apply if setup stopped now. Marking recognition
    // changes it to E in the same way, so an error needs no state of its own.
    EXPECT_EQ(attempt.state, "C");
    EXPECT_EQ(attempt.phase, "configuration");
    EXPECT_EQ(attempt.supportedDevices, "not queried");
    EXPECT_EQ(attempt.selectedDevices, "automatic selection");
    EXPECT_EQ(trace.attemptStartedAt, 500.0);

    trace.markRecognition();
    EXPECT_EQ(trace.attempts.back().state, "E");
    EXPECT_EQ(trace.attempts.back().phase, "recognition");

    // 0.2579 seconds are 257.9 milliseconds, which are cut to 257 and not rounded to 258.
    clock.advance(0.2579);
    trace.recordFailure(*test::describedError("VNErrorDomain", 9, "e5rt (Code: 4)"));
    EXPECT_EQ(trace.attempts.back().state, "E") << "a failure keeps the phase it failed in";
    EXPECT_EQ(trace.attempts.back().elapsedMilliseconds, 257);
    ASSERT_EQ(trace.attempts.back().errors.size(), 1U);
    // The number is read out of the error's text, "e5rt (Code: 4)".
    EXPECT_EQ(trace.attempts.back().errors[0].runtimeCode, 4);

    trace.beginAttempt(Backend::cpu);
    clock.advance(1.5);
    trace.finishWithText();
    EXPECT_EQ(trace.attempts.back().state, "O");
    // The second attempt is timed from its own start, so the 0.2579 seconds of the first are not
    // included.
    EXPECT_EQ(trace.attempts.back().elapsedMilliseconds, 1500);
    trace.beginAttempt(Backend::automatic);
    trace.finishWithoutText();
    EXPECT_EQ(trace.attempts.back().state, "N");
}

// With no attempt in the list, the calls must do nothing instead of touching a last element that
// does not exist.
TEST_F(RecognitionTraceTest, OperationsOnNoAttemptOrWithoutAStartChangeNothingTheyShouldNot) {
    auto empty = makeTrace();
    empty.markRecognition();
    empty.finishWithText();
    empty.recordFailure(platform::Error("X", 1));
    EXPECT_TRUE(empty.attempts.empty());

    auto trace = makeTrace();
    trace.beginAttempt(Backend::cpu);
    // Once the start time is cleared there is nothing to measure from, so the 77 must survive.
    // Three seconds pass on the clock, which would otherwise show as about 3000.
    trace.attempts.back().elapsedMilliseconds = 77;
    trace.attemptStartedAt.reset();
    clock.advance(3);
    trace.finishWithText();
    trace.recordFailure(platform::Error("X", 1));
    EXPECT_EQ(trace.attempts.back().elapsedMilliseconds, 77);
}

TEST_F(RecognitionTraceTest, ElapsedTimeIsTruncatedAndNeverNegative) {
    auto trace = makeTrace();
    trace.beginAttempt(Backend::cpu);
    auto& attempt = trace.attempts.back();
    // 499.0 minus 500.0 is minus one second, which is reported as 0.
    clock.setUptime(499.0);  // the uptime went backwards
    trace.attemptElapsedMilliseconds(attempt, 500.0);
    EXPECT_EQ(attempt.elapsedMilliseconds, 0);
    // 0.0009 seconds are 0.9 milliseconds, which are cut to 0.
    clock.setUptime(500.0009);
    trace.attemptElapsedMilliseconds(attempt, 500.0);
    EXPECT_EQ(attempt.elapsedMilliseconds, 0);
    clock.setUptime(502.0);
    trace.attemptElapsedMilliseconds(attempt, 500.0);
    EXPECT_EQ(attempt.elapsedMilliseconds, 2000);
}

TEST_F(RecognitionTraceTest, MakeDiagnosticsCopiesTheRunAndClassifiesTheError) {
    auto trace = makeTrace();
    trace.beginAttempt(Backend::automatic);
    trace.finishWithoutText();

    auto clean = trace.makeDiagnostics(nullptr);
    EXPECT_EQ(clean.incidentID, trace.incidentID);
    EXPECT_EQ(clean.createdAt, trace.createdAt);
    EXPECT_EQ(clean.route, "P");
    EXPECT_EQ(clean.attempts, trace.attempts);
    EXPECT_EQ(clean.category, "00");
    EXPECT_TRUE(clean.finalErrors.empty());
    // The outcome reads "failed" although there is no error and the attempt merely found no text:
    // makeDiagnostics does not derive it from either.
    EXPECT_EQ(clean.outcome, "failed");
    EXPECT_EQ(clean.e5rtCache, RecognitionDiagnostics::E5RTCache{RecognitionDiagnostics::E5RTCache::notFound{}});

    // The folder is created between the two calls, so the second record can differ from the first
    // only if the cache is inspected again.
    std::filesystem::create_directories(folder / "Caches" / "app.corvane.Corvane" / "com.apple.e5rt.e5bundlecache");
    auto failed = trace.makeDiagnostics(test::chain({{"VNErrorDomain", 3}, {"NSCocoaErrorDomain", 260}}).get());
    EXPECT_EQ(failed.category, "03");
    // The chain is flattened with the outer error first, so the underlying one is at index 1.
    ASSERT_EQ(failed.finalErrors.size(), 2U);
    EXPECT_EQ(failed.finalErrors[1].domain, "NSCocoaErrorDomain");
    EXPECT_EQ(failed.e5rtCache, RecognitionDiagnostics::E5RTCache{RecognitionDiagnostics::E5RTCache::present{true}})
        << "each call takes a new snapshot";
}

// Everything a diagnostics record holds as text, to look for what must never be in it.
std::string allText(const RecognitionDiagnostics& d) {
    // Only the fields joined here are searched, so a new text field has to be added for the test
    // to cover it. Optional fields add nothing when they are empty.
    std::string text = d.incidentID + d.route + d.configuration + d.category + d.outcome + d.hardware.chip.value_or("");
    for (const auto& a : d.attempts) {
        text += a.backend + a.api + a.revision + a.level + a.state + a.phase + a.supportedDevices + a.selectedDevices +
                a.skipReason.value_or("");
        for (const auto& e : a.errors) text += e.domain + e.runtime.value_or("");
    }
    for (const auto& e : d.finalErrors) text += e.domain + e.runtime.value_or("");
    // Among the cache states, the failed inspection is the one whose text is added here.
    if (const auto* failed = std::get_if<RecognitionDiagnostics::E5RTCache::inspectionFailed>(&d.e5rtCache.value)) {
        text += failed->domain;
    }
    return text;
}

TEST_F(RecognitionTraceTest, DiagnosticsCarryNoPathHostUserOrRawErrorText) {
    char host[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the string even if
    // the name is cut.
    gethostname(host, sizeof host - 1);
    // The lookup returns null when the user has no entry, hence the substitute name below.
    const passwd* user = getpwuid(getuid());
    const std::string secretPath = (folder / "Caches" / "private.png").string();

    auto trace = makeTrace();
    trace.beginAttempt(Backend::cpu);
    // The description mixes the path, host and user with a raw runtime message, and the underlying
    // error adds a second level to the chain.
    auto error = test::describedError("VNErrorDomain", 9,
                                         "failed reading " + secretPath + " on " + host + " for " +
                                             (user ? user->pw_name : "someone") + " (e5rt raw message)",
                                         platform::posixError(EACCES));
    trace.recordFailure(*error);
    auto diagnostics = trace.makeDiagnostics(error.get());

    const std::string text = allText(diagnostics);
    EXPECT_EQ(text.find(secretPath), std::string::npos);
    EXPECT_EQ(text.find(folder.path().string()), std::string::npos);
    EXPECT_EQ(text.find("raw message"), std::string::npos);
    // A very short host name could match by chance: a host called "cpu" would be found in the
    // backend name of this very attempt.
    if (std::string(host).size() > 3) {
        EXPECT_EQ(text.find(host), std::string::npos);
    }
    EXPECT_EQ(diagnostics.finalErrors[0].runtime, "e5rt") << "what the text said survives only as the runtime's name";
}

}  // namespace
}  // namespace corvane
