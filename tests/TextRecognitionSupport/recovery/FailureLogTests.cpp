/*
 * Captures the log while failures are reported and checks the single error line that results. A
 * failure that carries a record is logged from that record, while another error first gets a new
 * one; both paths return the support code that also appears in the line.
 */
#include "TextRecognitionSupport/recovery/FailureLog.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "tests/TextRecognitionSupport/recovery/DiagnosticsFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace corvane::TextRecognitionRecovery {
namespace {

using namespace corvane::test;

RecognitionDiagnostics failedCpuRun() {
    auto record = failedRecord("01", {attempt("cpu", "E", {details("VNErrorDomain", 9, "espresso")})},
                               {details("VNErrorDomain", 9, "espresso")});
    record.incidentID = "0C3A1E8B-2F3D-4C5E-9A7B-1D2E3F405162";
    record.createdAt = fixedDate();
    record.route = "V";
    record.configuration = "Context: user OCR\nImage dimensions: 640x480";
    return record;
}

// Because redacted() is compared with the complete text, support code, incident and report must
// all stay readable in the log, and one private segment is enough to fail. A failing ASSERT leaves
// only this helper, not the test that called it.
void expectOneFailureLine(const platform::LogCapture& capture, const RecognitionDiagnostics& record) {
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1U);
    const auto& entry = entries.front();
    EXPECT_EQ(entry.level, platform::LogLevel::error);
    EXPECT_EQ(entry.category, "TextRecognitionRecovery");
    for (const auto& segment : entry.segments) EXPECT_FALSE(segment.isPrivate) << segment.text;
    EXPECT_EQ(entry.redacted(), "OCR failed: supportCode=" + record.supportCode() + ", incident=" + record.incidentID +
                                    ", report=" + record.report());
}

TEST(FailureLog, WritesCodeIncidentAndTheWholeReportInPublic) {
    const auto record = failedCpuRun();
    platform::LogCapture capture;
    logFailure(record);
    expectOneFailureLine(capture, record);
    EXPECT_EQ(record.supportCode(), "1307");
}

TEST(FailureLog, ReportingAFailureLogsItsOwnRecordAndReturnsItsCode) {
    const auto record = failedCpuRun();
    const RecognitionFailure failure(platform::makeError("VNErrorDomain", 9), record);
    platform::LogCapture capture;
    EXPECT_EQ(reportFailure(failure), "1307");
    expectOneFailureLine(capture, record);
}

TEST(FailureLog, ReportingAnyOtherErrorLogsAFreshRecordOfIt) {
    TemporaryFolder caches;
    // Declared after the folder, so it is destroyed before the directory it points to.
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", caches.path().string());
    platform::ScopedBundleOverride bundle({"org.example.Reader", "2.5"});
    platform::LogCapture capture;
    // An image the recognizer refuses: category "02".
    EXPECT_EQ(reportFailure(*platform::makeError("VNErrorDomain", 13)), "2001");
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1U);
    const std::string message = entries.front().redacted();
    // The incident of a fresh record is not known in advance, so only the text up to it is
    // compared; rfind with position 0 can match only at the start. The line breaks around the
    // later fragments make them match whole lines.
    EXPECT_EQ(message.rfind("OCR failed: supportCode=2001, incident=", 0), 0U) << message;
    EXPECT_NE(message.find("\nRoute: U\n"), std::string::npos);
    EXPECT_NE(message.find("\nFinal error:\n  domain=VNErrorDomain, code=13\n"), std::string::npos);
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
