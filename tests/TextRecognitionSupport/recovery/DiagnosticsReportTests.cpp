/*
 * Checks the text that RecognitionDiagnostics::report produces, in three ways. Complete records
 * for success, recovery and failure are compared byte for byte with stored files. Smaller tests
 * split a report into lines and look at fixed positions, or search it for one line. The last test
 * drives a RecognitionTrace from a failing attempt to its report and checks that error messages
 * and paths stay out. Most tests share baseRecord, so a change there moves or alters lines in many
 * expectations.
 */
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/ReportFacts.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/OperatingSystemVersion.h"
#include "tests/TextRecognitionSupport/recovery/DiagnosticsFixtures.h"
#include "tests/support/ErrorFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace corvane {
namespace {

using namespace corvane::test;

// These three lines fill positions 12 to 14 of a report, counted from zero. Adding or removing one
// shifts the later positions that the tests below rely on.
const std::string kConfiguration =
    "Context: user OCR; gate wait 12 ms; priority userInitiated\n"
    "Preferred language: en-US\n"
    "Image dimensions: 1280x720";

// Elapsed time, result count, errors and skip reason stay unset, and each record adds those it
// needs. The phase is set to "recognition" here because an attempt that leaves it alone is
// reported as "configuration".
Attempt englishAttempt(std::string backend, std::string state) {
    Attempt result = attempt(std::move(backend), std::move(state));
    result.api = "VNRecognizeTextRequest";
    result.revision = "3";
    result.level = "accurate";
    result.languages = {"en-US", "de-DE"};
    result.supportedLanguages = {"en-US", "fr-FR", "de-DE"};
    result.autoLanguage = false;
    result.languageCorrection = true;
    result.customWordCount = 0;
    result.phase = "recognition";
    result.supportedDevices = "textDetection=cpu; textRecognition=cpu";
    return result;
}

RecognitionDiagnostics baseRecord(std::string outcome) {
    RecognitionDiagnostics record;
    record.incidentID = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
    record.createdAt = fixedDate();
    record.route = "V";
    record.configuration = kConfiguration;
    // The two numbers come out as "online=2, active=1" in the displays line.
    record.hardware = {"Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", 2, 1};
    record.e5rtCache = {E5RTCache::present{false}};
    record.outcome = std::move(outcome);
    return record;
}

RecognitionDiagnostics successRecord() {
    RecognitionDiagnostics record = baseRecord("succeeded");
    Attempt only = englishAttempt("automatic", "O");
    only.elapsedMilliseconds = 412;
    only.resultCount = 7;
    record.attempts = {only};
    return record;
}

// Follows a full recovery: the automatic attempt fails, the gpu attempt is skipped with a reason
// and zero elapsed time, and the cpu attempt succeeds. Only the last one has a result count and
// selected devices.
RecognitionDiagnostics recoveredRecord() {
    RecognitionDiagnostics record = baseRecord("recovered");
    record.route = "VR";
    Attempt first = englishAttempt("automatic", "E");
    first.elapsedMilliseconds = 1830;
    first.errors = {details("VNErrorDomain", 9, "e5rt", 13), details("com.apple.e5rt", -4, "e5rt", 13)};
    Attempt gpu = englishAttempt("gpu", "S");
    gpu.phase = "configuration";
    gpu.elapsedMilliseconds = 0;
    gpu.skipReason = "no graphics processor offered for text recognition";
    gpu.supportedDevices = "textRecognition=cpu";
    Attempt cpu = englishAttempt("cpu", "O");
    cpu.elapsedMilliseconds = 955;
    cpu.resultCount = 3;
    cpu.selectedDevices = "textDetection=cpu; textRecognition=cpu";
    record.attempts = {first, gpu, cpu};
    return record;
}

// Gathers the absent and empty values that the other two records lack: no hardware facts, no cache
// folder, an unset automatic language flag, an empty language list and an omitted language.
RecognitionDiagnostics failureRecord() {
    RecognitionDiagnostics record = baseRecord("failed");
    record.category = "01";
    record.hardware = {};
    record.e5rtCache = {E5RTCache::notFound{}};
    Attempt first = englishAttempt("automatic", "E");
    first.autoLanguage.reset();
    first.errors = {details("VNErrorDomain", 9, "espresso")};
    first.languages = {"en-US", "la"};
    // The omitted language also stays in the attempt's language list, and it is one that
    // supportedLanguages does not contain.
    first.omittedLanguages = {"la"};
    Attempt gpu = englishAttempt("gpu", "S");
    gpu.phase = "configuration";
    // An empty reason is not the same as none: the report still writes a "Reason: " line for it.
    gpu.skipReason = "";
    Attempt cpu = englishAttempt("cpu", "C");
    cpu.languages = {};
    cpu.phase = "configuration";
    cpu.elapsedMilliseconds = 3;
    cpu.errors = {details("VNErrorDomain", 9, "e5rt", 13)};
    record.attempts = {first, gpu, cpu};
    // The second error has the E5RT domain but no runtime field, so the report gets one final
    // error with runtime details and one without.
    record.finalErrors = {details("VNErrorDomain", 9, "e5rt", 13), details("com.apple.e5rt", 13)};
    return record;
}

// The system text is kept; only the values that come from a bundle are cleared.
ReportFacts factsWithoutBundle() {
    ReportFacts facts = fixedFacts();
    facts.shortVersion.reset();
    facts.buildVersion.reset();
    facts.bundleIdentifier.reset();
    return facts;
}

// Binary mode keeps line endings untouched for the byte comparison. A file that cannot be opened
// gives an empty string, so a missing golden file shows up as a mismatch.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Record and facts are held as function pointers, so they are built when the test runs and not
// when the table is set up.
struct GoldenCase {
    const char* file;
    RecognitionDiagnostics (*record)();
    ReportFacts (*facts)();
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

// GoogleTest allows no dot in a test name, so "success.txt" becomes "success". A name without a
// dot is kept whole, because substr accepts npos as the length.
std::string goldenName(const ::testing::TestParamInfo<GoldenCase>& info) {
    const std::string file = info.param.file;
    return file.substr(0, file.find('.'));
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

// Set CORVANE_UPDATE_GOLDEN=1 to rewrite the files after a deliberate change of the format.
TEST_P(GoldenReport, MatchesTheStoredReportByteForByte) {
    const auto& c = GetParam();
    const std::string path = std::string(CORVANE_GOLDEN_DIR) + "/" + c.file;
    const std::string actual = c.record().report(c.facts());
    // Any value of the variable triggers the rewrite, even "0" or an empty one. The temporary
    // stream closes at the end of this statement, so the comparison below reads the finished file
    // and passes if the write succeeded.
    if (std::getenv("CORVANE_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
    EXPECT_EQ(actual, readFile(path)) << "report written:\n" << actual;
}

INSTANTIATE_TEST_SUITE_P(Reports, GoldenReport,
                         ::testing::Values(GoldenCase{"success.txt", successRecord, fixedFacts},
                                           GoldenCase{"recovered.txt", recoveredRecord, fixedFacts},
                                           GoldenCase{"failure.txt", failureRecord, factsWithoutBundle}),
                         goldenName);

// The line breaks are dropped, and a final one would not add an empty entry. Callers index with
// at(), so a report that is too short throws and fails the test instead of reading past the end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Only "failed" turns the wording to "failure"; the other three outcomes, "no text" included, say
// "completion". Both snapshot lines have to agree on it.
TEST(DiagnosticsReport, NamesTheMomentOfTheSnapshotsByOutcome) {
    const std::pair<const char*, const char*> cases[] = {
        {"succeeded", "completion"}, {"recovered", "completion"}, {"no text", "completion"}, {"failed", "failure"}};
    for (const auto& [outcome, moment] : cases) {
        const auto lines = linesOf(baseRecord(outcome).report(fixedFacts()));
        EXPECT_EQ(lines.at(9), std::string("E5RT cache at ") + moment +
                                   " (com.apple.e5rt.e5bundlecache): present, contains items")
            << outcome;
        EXPECT_EQ(lines.at(10), std::string("Displays at ") + moment + ": online=2, active=1") << outcome;
    }
}

TEST(DiagnosticsReport, ARecordWithoutAttemptsGoesFromTheConfigurationToTheFinalError) {
    RecognitionDiagnostics record = baseRecord("failed");
    const auto lines = linesOf(record.report(fixedFacts()));
    // An assertion, because the checks below index up to 17. The nineteenth line is the closing
    // one, which ends in a full stop with no line break after it.
    ASSERT_EQ(lines.size(), 19U);
    EXPECT_EQ(lines.at(14), "Image dimensions: 1280x720");
    EXPECT_EQ(lines.at(15), "");
    EXPECT_EQ(lines.at(16), "Final error:");
    EXPECT_EQ(lines.at(17), "  none");
    EXPECT_EQ(record.report(fixedFacts()).back(), '.');
}

// Of the states O, O and N, the second attempt is the last success, so its revision 2, level fast
// and backend cpu must appear. The later "N" attempt does not count as one.
TEST(DiagnosticsReport, TheSuccessfulPathIsTheLastAttemptThatSucceeded) {
    RecognitionDiagnostics record = baseRecord("succeeded");
    Attempt earlier = englishAttempt("automatic", "O");
    Attempt later = englishAttempt("cpu", "O");
    later.revision = "2";
    later.level = "fast";
    record.attempts = {earlier, later, englishAttempt("gpu", "N")};
    const std::string report = record.report(fixedFacts());
    // The line breaks at both ends of the search text make it match a whole line, so extra fields
    // before or after would fail.
    EXPECT_NE(report.find("\nSuccessful path: api=VNRecognizeTextRequest; revision=2; level=fast; backend=cpu\n"),
              std::string::npos);
    EXPECT_EQ(report.find("backend=automatic"), std::string::npos);
}

// The skipped attempt has no reason and gets no line, while the attempt in state "X" has an empty
// reason and gets one. The presence of the value decides, not its text and not the state.
TEST(DiagnosticsReport, WritesAReasonLineOnlyWhenAReasonIsPresentAndUnknownStatesAsUnknown) {
    RecognitionDiagnostics record = baseRecord("failed");
    Attempt withoutReason = attempt("gpu", "S");
    Attempt strange = attempt("cpu", "X");
    strange.skipReason = "";
    record.attempts = {withoutReason, strange};
    const auto lines = linesOf(record.report(fixedFacts()));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  Reason: "), 1);
    EXPECT_EQ(lines.at(17), "  gpu: skipped; phase=configuration; elapsedMs=unknown; textBlocks=unknown");
    EXPECT_EQ(lines.at(24), "Attempt 2: api=unspecified; revision=unspecified; level=unspecified");
    EXPECT_EQ(lines.at(25), "  cpu: unknown; phase=configuration; elapsedMs=unknown; textBlocks=unknown");
    // The second attempt's header is at 24 and its reason at 32. A stray reason line under the
    // first attempt would push both down by one.
    EXPECT_EQ(lines.at(32), "  Reason: ");
}

// Optional parts of an error are written independently of each other, so a runtimeCode without a
// runtime still appears. Negative codes keep their sign.
TEST(DiagnosticsReport, DescribesTheModelCacheAndErrors) {
    const std::pair<E5RTCache, const char*> caches[] = {
        {{E5RTCache::present{true}}, "present, empty"},
        {{E5RTCache::present{false}}, "present, contains items"},
        {{E5RTCache::inspectionFailed{"NSPOSIXErrorDomain", 13}},
         "unable to inspect; domain=NSPOSIXErrorDomain, code=13"},
        {{E5RTCache::notFound{}}, "not found at expected location"},
        {{E5RTCache::bundleIdentifierUnavailable{}}, "unable to inspect; bundle identifier unavailable"},
    };
    for (const auto& [cache, text] : caches) EXPECT_EQ(cache.description(), text);

    const std::pair<ErrorDetails, const char*> errors[] = {
        {details("VNErrorDomain", 9), "domain=VNErrorDomain, code=9"},
        {details("NSURLErrorDomain", -999), "domain=NSURLErrorDomain, code=-999"},
        {details("VNErrorDomain", 9, "espresso"), "domain=VNErrorDomain, code=9, runtime=espresso"},
        {details("X", 1, "e5rt", -13), "domain=X, code=1, runtime=e5rt, runtimeCode=-13"},
        {details("X", 1, std::nullopt, 13), "domain=X, code=1, runtimeCode=13"},
    };
    for (const auto& [error, text] : errors) EXPECT_EQ(error.description(), text);
}

TEST(DiagnosticsReport, ReadsTheRunningApplicationsFacts) {
    // No build version is given here, which is why the App line shows 2.5 followed by "(unknown)".
    platform::ScopedBundleOverride bundle({"org.example.Reader", "2.5"});
    const auto lines = linesOf(baseRecord("failed").report());
    EXPECT_EQ(lines.at(5), "App: 2.5 (unknown)");
    EXPECT_EQ(lines.at(6), "Bundle: org.example.Reader");
    EXPECT_EQ(lines.at(7), "System: " + platform::operatingSystemVersionString() + ", x86_64");

    // An empty version reads as "unknown", just like a missing identifier. This override is made
    // while the first is still alive, so the newer one has to take effect; the two are undone in
    // reverse order.
    platform::ScopedBundleOverride bare({std::nullopt, ""});
    const auto bareLines = linesOf(baseRecord("failed").report());
    EXPECT_EQ(bareLines.at(5), "App: unknown (unknown)");
    EXPECT_EQ(bareLines.at(6), "Bundle: unknown");
}

// The record of a real run never carries an error's message or a path into the report,
// however much of them the error holds.
TEST(DiagnosticsReport, KeepsErrorMessagesAndPathsOutOfARealRunsReport) {
    TemporaryFolder caches;
    // Points the cache lookup at an empty temporary folder, so the result does not depend on the
    // user's real cache. The folder is declared first and so outlives this setting.
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", caches.path().string());
    platform::ScopedBundleOverride bundle({"org.example.Reader", "2.5"});
    // Both messages hold text that must not leak, at two levels of the chain. The outer one also
    // names E5RT and code 13, which are the only details the last check wants to see in the
    // report.
    const auto error = describedError("VNErrorDomain", 9, "E5RT failed to open /home/alice/Private/scan.png (Code: 13)",
                                      describedError("com.apple.e5rt", 13, "secret-token-7781 in /var/tmp/model"));
    RecognitionTrace trace("V", "Context: user OCR", std::nullopt);
    // The order matters: an attempt has to be open before the phase change and the failure can be
    // recorded on it, and makeDiagnostics turns the trace into a record only after that.
    trace.beginAttempt(TextRecognitionRecovery::Backend::cpu);
    trace.markRecognition();
    trace.recordFailure(*error);
    const std::string report = trace.makeDiagnostics(error.get()).report();
    for (const char* secret : {"/home", "alice", "scan.png", "secret-token", "/var/tmp", caches.path().c_str()}) {
        EXPECT_EQ(report.find(secret), std::string::npos) << secret;
    }
    // Without this check the test would also pass on a report that had lost its error lines
    // altogether.
    EXPECT_NE(report.find("  Error[0]: domain=VNErrorDomain, code=9, runtime=e5rt, runtimeCode=13"), std::string::npos);
}

}  // namespace
}  // namespace corvane
