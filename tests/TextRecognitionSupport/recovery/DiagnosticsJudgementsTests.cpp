/*
 * Checks two judgements that RecognitionDiagnostics makes about a finished record: whether to
 * suggest a cache reset and whether the primary path ran. The reset tests start from one record
 * that meets the conditions and alter a copy for each row, so a failing row points at the
 * condition it touched. The primary path test needs only lists of attempts with different states.
 */
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "tests/TextRecognitionSupport/recovery/DiagnosticsFixtures.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using namespace corvane::test;

const ErrorDetails e5rt13 = details("VNErrorDomain", 9, "e5rt", 13);

// A compute failure with E5RT code 13 in its final error and a cache folder with entries.
RecognitionDiagnostics resetWorthy() {
    // The attempt's own error names no runtime, so the final error alone carries E5RT code 13. A
    // row can therefore take that condition away by replacing finalErrors and nothing else.
    auto record = failedRecord("01", {attempt("automatic", "E", {details("VNErrorDomain", 9)})}, {e5rt13});
    record.e5rtCache = {E5RTCache::present{false}};
    return record;
}

// Each call builds a fresh record before applying the change, so rows cannot affect one another.
template <class Change>
RecognitionDiagnostics changed(Change change) {
    auto record = resetWorthy();
    change(record);
    return record;
}

TEST(CacheResetSuggestion, NeedsAComputeFailureOfE5RTCode13AndACacheWithEntries) {
    const std::pair<const char*, RecognitionDiagnostics> suggested[] = {
        {"final error", resetWorthy()},
        {"only in an attempt's errors", changed([](auto& r) {
             // The final error loses its runtime here, and the matching error sits second in the
             // second attempt. Looking only at the first attempt, or only at an attempt's first
             // error, would miss it.
             r.finalErrors = {details("VNErrorDomain", 9)};
             r.attempts.push_back(attempt("cpu", "E", {details("A", 1), e5rt13}));
         })},
    };
    for (const auto& [name, record] : suggested) EXPECT_TRUE(record.isCacheResetSuggested()) << name;

    // Runtime and code must match together: e5rt with 12, e5rt with no code and espresso with 13
    // all fail. In the row that cannot inspect the cache, 13 belongs to the inspection error,
    // while the final error still holds E5RT code 13, so it is the cache state that decides.
    const std::pair<const char*, RecognitionDiagnostics> notSuggested[] = {
        {"other category", changed([](auto& r) { r.category = "02"; })},
        {"no error", changed([](auto& r) { r.category = "00"; })},
        {"empty cache folder", changed([](auto& r) { r.e5rtCache = {E5RTCache::present{true}}; })},
        {"cache folder missing", changed([](auto& r) { r.e5rtCache = {E5RTCache::notFound{}}; })},
        {"cache not inspectable", changed([](auto& r) { r.e5rtCache = {E5RTCache::inspectionFailed{"D", 13}}; })},
        {"no bundle identifier", changed([](auto& r) { r.e5rtCache = {E5RTCache::bundleIdentifierUnavailable{}}; })},
        {"another E5RT code", changed([](auto& r) { r.finalErrors = {details("X", 9, "e5rt", 12)}; })},
        {"E5RT without a code", changed([](auto& r) { r.finalErrors = {details("X", 9, "e5rt")}; })},
        {"code 13 of another runtime", changed([](auto& r) { r.finalErrors = {details("X", 9, "espresso", 13)}; })},
        {"no errors at all", changed([](auto& r) {
             r.finalErrors.clear();
             r.attempts.clear();
         })},
    };
    for (const auto& [name, record] : notSuggested) EXPECT_FALSE(record.isCacheResetSuggested()) << name;
}

// The support code still names the runtime when the empty folder rules the reset out.
TEST(CacheResetSuggestion, AnEmptyCacheStillGivesTheE5RTCode) {
    auto record = changed([](auto& r) { r.e5rtCache = {E5RTCache::present{true}}; });
    EXPECT_FALSE(record.isCacheResetSuggested());
    EXPECT_EQ(record.supportCode(), "1102");
}

// Only the first attempt counts, and only the states "O" and "N" count as an answer. "E" followed
// by "O" is therefore false, and so is "S" followed by "O", even though both of those attempts use
// the automatic backend. An empty list is false as well.
TEST(PrimaryPath, RanWhenTheFirstAttemptGotAnAnswer) {
    const std::pair<std::vector<Attempt>, bool> cases[] = {
        {{}, false},
        {{attempt("automatic", "O")}, true},
        {{attempt("automatic", "N"), attempt("cpu", "E")}, true},
        {{attempt("automatic", "E"), attempt("cpu", "O")}, false},
        {{attempt("automatic", "C")}, false},
        {{attempt("automatic", "S"), attempt("automatic", "O")}, false},
    };
    for (const auto& [attempts, ran] : cases) {
        RecognitionDiagnostics record;
        record.attempts = attempts;
        EXPECT_EQ(record.didRunPrimaryPath(), ran) << attempts.size() << " attempts";
    }
}

}  // namespace
}  // namespace corvane
