/*
 * Pins the support code that a diagnostics record yields. An outcome other than a failure gives
 * "none", and some categories give one fixed code. For a compute failure the code is a sum: a base
 * taken from the runtime named in the final errors, plus a last digit taken from the attempts. The
 * suites vary one of these inputs at a time, and the closing test changes base and digit together.
 */
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "tests/TextRecognitionSupport/recovery/DiagnosticsFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane {
namespace {

using namespace corvane::test;

// Without a runtime the base is 1000; e5rt with code 13 raises it to 1100.
const ErrorDetails vnError = details("VNErrorDomain", 9);
const ErrorDetails e5rt13 = details("VNErrorDomain", 9, "e5rt", 13);

struct Case {
    const char* name;
    RecognitionDiagnostics record;
    const char* code;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the bytes of
// the whole record.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// GoogleTest allows no spaces in parameterized test names, so "no text" becomes "no_text".
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

class SupportCode : public ::testing::TestWithParam<Case> {};

TEST_P(SupportCode, IsDerivedFromOutcomeCategoryRuntimeAndAttempts) {
    EXPECT_EQ(GetParam().record.supportCode(), GetParam().code);
}

// With the outcome "failed" this record gives 1107: 1100 for e5rt code 13 plus 7 for a CPU attempt
// that failed in state E. A "none" is therefore due to the outcome alone.
RecognitionDiagnostics withOutcome(std::string outcome) {
    auto record = failedRecord("01", {attempt("cpu", "E", {e5rt13})}, {e5rt13});
    record.outcome = std::move(outcome);
    return record;
}

// With no attempts the last digit stays 1, which leaves the base visible.
RecognitionDiagnostics withFinalErrors(std::vector<ErrorDetails> finalErrors) {
    return failedRecord("01", {}, std::move(finalErrors));
}

RecognitionDiagnostics withAttempts(std::vector<Attempt> attempts) { return failedRecord("01", std::move(attempts)); }

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SupportCode,
    ::testing::Values(Case{"succeeded", withOutcome("succeeded"), "none"},
                      Case{"recovered", withOutcome("recovered"), "none"},
                      Case{"no text", withOutcome("no text"), "none"},
                      Case{"failed", withOutcome("failed"), "1107"}),
    caseName);

// Categories 02 to 04 have one code each, whatever the attempts and final errors say.
INSTANTIATE_TEST_SUITE_P(
    Categories, SupportCode,
    ::testing::Values(Case{"imageRefused", failedRecord("02", {attempt("gpu", "C", {e5rt13})}, {e5rt13}), "2001"},
                      Case{"inputOutput", failedRecord("03", {attempt("cpu", "E", {e5rt13})}, {e5rt13}), "3001"},
                      Case{"cancelledOrOther", failedRecord("04", {attempt("cpu", "E", {e5rt13})}, {e5rt13}), "4001"},
                      Case{"noError", failedRecord("00"), "1001"},
                      Case{"computeWithNothingKnown", failedRecord("01"), "1001"}),
    caseName);

// The last error that names a runtime decides. For e5rt 13, anecf, vnError the search passes over
// vnError and stops at anecf, giving 1400 + 1 = 1401.
INSTANTIATE_TEST_SUITE_P(
    RuntimeBase, SupportCode,
    ::testing::Values(Case{"noRuntime", withFinalErrors({vnError}), "1001"},
                      Case{"e5rtCode13", withFinalErrors({e5rt13}), "1101"},
                      Case{"e5rtOtherCode", withFinalErrors({details("X", 1, "e5rt", 12)}), "1201"},
                      Case{"e5rtWithoutCode", withFinalErrors({details("X", 1, "e5rt")}), "1201"},
                      Case{"espresso", withFinalErrors({details("X", 1, "espresso")}), "1301"},
                      Case{"anecf", withFinalErrors({details("X", 1, "anecf")}), "1401"},
                      Case{"lastWithoutRuntimeIsSkipped", withFinalErrors({details("X", 1, "espresso"), vnError}),
                           "1301"},
                      Case{"lastRuntimeWins", withFinalErrors({e5rt13, details("X", 1, "anecf"), vnError}), "1401"},
                      Case{"runtimeCodeWithoutRuntimeIsIgnored",
                           withFinalErrors({details("X", 1, std::nullopt, 13)}), "1001"}),
    caseName);

// The last failed attempt sets the digit: 2 for automatic, 4 or 5 for the GPU in state C or E, 6
// or 7 for the CPU likewise. States N and S are no failures, so GPU "E" followed by CPU "N" still
// gives 5. If no forced attempt failed, 3 means that all forced ones were skipped; one that ran,
// as in GPU "N" and CPU "S", gives 2.
INSTANTIATE_TEST_SUITE_P(
    AttemptDigit, SupportCode,
    ::testing::Values(
        Case{"nothingAttempted", withAttempts({}), "1001"},
        Case{"singleAutomaticFailure", withAttempts({attempt("automatic", "E", {vnError})}), "1002"},
        Case{"automaticWithoutErrors", withAttempts({attempt("automatic", "N")}), "1002"},
        Case{"everyForcedAttemptSkipped",
             withAttempts({attempt("automatic", "E", {vnError}), attempt("gpu", "S"), attempt("cpu", "S")}), "1003"},
        Case{"onlyForcedAttemptSkipped", withAttempts({attempt("gpu", "S")}), "1003"},
        Case{"gpuFailedWhileConfigured",
             withAttempts({attempt("automatic", "E", {vnError}), attempt("gpu", "C", {vnError}), attempt("cpu", "S")}),
             "1004"},
        Case{"gpuFailedWhileRecognizing", withAttempts({attempt("gpu", "E", {vnError}), attempt("cpu", "S")}), "1005"},
        Case{"cpuFailedWhileConfigured", withAttempts({attempt("gpu", "S"), attempt("cpu", "C", {vnError})}), "1006"},
        Case{"cpuFailedWhileRecognizing",
             withAttempts({attempt("automatic", "E", {vnError}), attempt("gpu", "E", {vnError}),
                           attempt("cpu", "E", {vnError})}),
             "1007"},
        Case{"lastFailureOnAutomaticAfterAForcedOne",
             withAttempts({attempt("gpu", "E", {vnError}), attempt("automatic", "E", {vnError})}), "1002"},
        Case{"forcedAttemptWithoutErrorsIsNotAFailure",
             withAttempts({attempt("gpu", "E", {vnError}), attempt("cpu", "N")}), "1005"},
        Case{"forcedAttemptRanButNoneFailed", withAttempts({attempt("gpu", "N"), attempt("cpu", "S")}), "1002"}),
    caseName);

// The CPU failure in state C is the last one, so 1100 + 6 = 1106. Afterwards the attempts still
// carry e5rt errors, yet the base moves to 1400, which shows that it is read from the final
// errors; state E makes the digit 7.
TEST(SupportCode, CombinesTheRuntimeBaseWithTheAttemptDigit) {
    auto record = failedRecord(
        "01", {attempt("automatic", "E", {e5rt13}), attempt("gpu", "S"), attempt("cpu", "C", {e5rt13})}, {e5rt13});
    EXPECT_EQ(record.supportCode(), "1106");
    record.finalErrors = {details("X", 1, "anecf")};
    record.attempts.back().state = "E";
    EXPECT_EQ(record.supportCode(), "1407");
}

}  // namespace
}  // namespace corvane
