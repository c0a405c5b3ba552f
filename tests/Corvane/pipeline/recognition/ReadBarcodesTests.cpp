/*
 * Runs whole barcode captures through readBarcodes and checks what reaches the user: clipboard,
 * on-screen label, announcement, sound, speech and opened links. The fixture puts known text on
 * the clipboard, reports a running screen reader and installs the ZXing detector. A test then
 * draws codes into the capture file with capture(), calls read() and inspects the test desktop.
 * Failure tests swap in a fake detector, or none, for their own scope. A true result from read()
 * means that the capture came to its end, not that it found a code, so failing captures assert it
 * as well.
 */
#include "Corvane/pipeline/feedback/VoiceOverStatus.h"
#include "Corvane/pipeline/recognition/ReadBarcodes.h"
#include "Corvane/pipeline/recognition/ReadCaptureFile.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/foundation/CancellationError.h"
#include "platform/vision/DefaultBarcodeDetector.h"
#include "platform/vision/fake/FakeBarcodeDetector.h"
#include "platform/vision/zxing/ZXingBarcodeDetector.h"
#include "tests/support/CaseName.h"
#include "tests/support/CodePictures.h"
#include "tests/support/WorkerFaults.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace corvane::pipeline {
namespace {

using Keys = SettingsKeys;
using test::CodeSpec;
using ::testing::UnorderedElementsAreArray;
using ZXing::BarcodeFormat;

// A code capture from the screenshot tool's file to its messages, with the ZXing detector
// the program installs.
class BarcodeCapture : public test::DesktopTest {
protected:
    // The old clipboard text lets a test tell "left alone" from "emptied". It is set as another
    // program's change, and the cases without a copy rely on its not being listed among the
    // pasteboard's events.
    BarcodeCapture() {
        setVoiceOverStatus(std::make_shared<test::RunningScreenReader>());
        desktop_.pasteboard->changeByAnotherProgram(QStringLiteral("what was there before"));
    }
    // Takes back the status set by the constructor, or by a test that replaced it, so that it does
    // not outlast the fixture.
    ~BarcodeCapture() override { setVoiceOverStatus(nullptr); }

    // Hands the capture file to the handler and runs the main loop until it is done.
    bool read() { return runCaptureHandler(readBarcodes, captureFile_); }

    // Without this call there is no file to read, which the missing-file test relies on. Calling
    // it again puts a new picture at the same path for a second capture in one test.
    void capture(const std::vector<CodeSpec>& codes, const std::vector<std::string>& text = {}) {
        test::writeFile(captureFile_, test::asString(test::codePicture(codes, text)));
    }

    // Splitting an empty clipboard yields one empty line, not an empty list. A payload that itself
    // contains a line feed would count as several lines here.
    QStringList clipboardLines() const { return desktop_.pasteboard->string().value_or(QString()).split(u'\n'); }
    QStringList openedLinks() const {
        QStringList links;
        for (const auto& url : desktop_.workspace->opened) links << url.toString();
        return links;
    }

    // Tests change this file directly to make it unreadable or too large, so it must stay the path
    // that both capture() and read() use.
    std::filesystem::path captureFile_ = home_ / "screen_latest.png";
    // A detector that a test installs is a local of the test body, so it is destroyed before this
    // member is, and the two scopes nest properly.
    platform::vision::ScopedDefaultBarcodeDetector detector_{std::make_shared<platform::vision::ZXingBarcodeDetector>()};
};

// One capture and its full outcome. Whether copiedLines is empty also decides which sound is
// expected, so a row needs no field for it.
struct DeliveryCase {
    const char* name;
    std::vector<CodeSpec> codes;
    std::vector<std::string> textBeside;
    std::vector<const char*> copiedLines;  // empty: the clipboard keeps what it had
    const char* hud;
    const char* announcement;  // nullptr: nothing is said
};

class Delivery : public BarcodeCapture, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(Delivery, CopiesEachPayloadOnceOrSaysWhyNot) {
    const auto& row = GetParam();
    capture(row.codes, row.textBeside);
    ASSERT_TRUE(read());

    const bool copied = !row.copiedLines.empty();
    if (copied) {
        // The order in which codes are found is left open, but the match is one to one: a payload
        // copied twice would fail, which is what the duplicate case depends on.
        EXPECT_THAT(clipboardLines(), UnorderedElementsAreArray(row.copiedLines));
    } else {
        EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("what was there before"));
        // Equal text alone would not reveal a handler that wrote the old contents back; the empty
        // event list does.
        EXPECT_TRUE(desktop_.pasteboard->events.empty());
    }
    // Comparing whole lists means exactly one label and at most one announcement; an extra message
    // fails the case.
    EXPECT_EQ(hudLabels(), QStringList{QString::fromUtf8(row.hud)});
    EXPECT_EQ(announcements(), row.announcement ? QStringList{row.announcement} : QStringList{});
    // A screen-reader user hears the copy as a sound, not as a sentence.
    EXPECT_EQ(desktop_.sounds->played, copied ? QStringList{"complete"} : QStringList{});
}

const std::vector<CodeSpec> kNoCodes;

// Payloads without readable text, whether control bytes or only blanks, count as no code, and
// beside a readable code they add no line. Blanks around real text are kept, as "  padded  "
// shows. The control-byte strings are built from character lists because a plain literal would end
// at the zero byte. The label and the announcement for a missing code are worded differently, so
// both are spelled out.
INSTANTIATE_TEST_SUITE_P(
    Captures, Delivery,
    ::testing::Values(
        DeliveryCase{"OneCode", {{BarcodeFormat::QRCode, "Table 12, order 4471"}}, {}, {"Table 12, order 4471"},
                     "Copied to Clipboard", nullptr},
        DeliveryCase{"TheSameCodeTwiceGivesOneLine",
                     {{BarcodeFormat::QRCode, "WIFI:S:corvane;T:WPA;P:secret;;"},
                      {BarcodeFormat::QRCode, "WIFI:S:corvane;T:WPA;P:secret;;"}},
                     {},
                     {"WIFI:S:corvane;T:WPA;P:secret;;"},
                     "Copied to Clipboard",
                     nullptr},
        DeliveryCase{"TwoCodesGiveTwoLines",
                     {{BarcodeFormat::QRCode, "first code"}, {BarcodeFormat::Code128, "SECOND-42"}},
                     {},
                     {"first code", "SECOND-42"},
                     "Copied to Clipboard",
                     nullptr},
        DeliveryCase{"ACodeBesideTextGivesOnlyTheCode",
                     {{BarcodeFormat::EAN13, "4006381333931"}},
                     {"Price per unit and other words"},
                     {"4006381333931"},
                     "Copied to Clipboard",
                     nullptr},
        DeliveryCase{"NoCodes", kNoCodes, {"Only words in this capture"}, {}, "No QR/Bar Code Detected",
                     "No QR or Bar Code Detected"},
        DeliveryCase{"ACodeWithoutTextCountsAsNone",
                     {{BarcodeFormat::QRCode, std::string{'\x01', '\x02', '\x7f', '\x00', '\x1b'}, true}},
                     {},
                     {},
                     "No QR/Bar Code Detected",
                     "No QR or Bar Code Detected"},
        DeliveryCase{"ACodeWithoutTextBesideOneWithText",
                     {{BarcodeFormat::QRCode, std::string{'\x01', '\x02', '\x7f', '\x00', '\x1b'}, true},
                      {BarcodeFormat::QRCode, "readable"}},
                     {},
                     {"readable"},
                     "Copied to Clipboard",
                     nullptr},
        DeliveryCase{"ACodeOfOnlyBlanksCountsAsNone",
                     {{BarcodeFormat::QRCode, "      "}},
                     {},
                     {},
                     "No QR/Bar Code Detected",
                     "No QR or Bar Code Detected"},
        DeliveryCase{"ACodeOfBlanksBesideOneWithText",
                     {{BarcodeFormat::QRCode, " \r\n "}, {BarcodeFormat::QRCode, "  padded  "}},
                     {},
                     {"  padded  "},
                     "Copied to Clipboard",
                     nullptr}),
    test::CaseName());

// An unreadable picture must be reported as a failure, not as a capture without codes, and the
// user's clipboard must survive it.
TEST_F(BarcodeCapture, AFileThatIsNoImageFailsAndLeavesTheClipboardAlone) {
    test::writeFile(captureFile_, "not a picture at all");
    ASSERT_TRUE(read());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("what was there before"));
    EXPECT_EQ(announcements(), QStringList{"Something went Wrong"});
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_TRUE(desktop_.sounds->played.isEmpty());
}

// capture() is deliberately not called, so nothing exists at the path.
TEST_F(BarcodeCapture, AMissingFileFailsTheSameWay) {
    ASSERT_TRUE(read());
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
}

// The picture is valid and is then stretched to one byte over the limit, so its size is the reason
// it fails. Zero calls to the fake show that it was turned away before the search.
TEST_F(BarcodeCapture, AFileLargerThanAnyCaptureFailsUnread) {
    const auto detector = std::make_shared<platform::vision::FakeBarcodeDetector>();
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    capture({{BarcodeFormat::QRCode, "never read"}});
    // This has to follow capture(), which writes the file at its normal size.
    std::filesystem::resize_file(captureFile_, kMaximumCaptureFileSize + 1);
    ASSERT_TRUE(read());
    EXPECT_EQ(detector->callCount(), 0U);
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
}

// A null detector must not look like an empty result: the label is "Failed", not "No QR/Bar Code
// Detected".
TEST_F(BarcodeCapture, WithoutADetectorInstalledTheCaptureFailsRatherThanFindingNothing) {
    const platform::vision::ScopedDefaultBarcodeDetector none(nullptr);
    capture({{BarcodeFormat::QRCode, "anything"}});
    ASSERT_TRUE(read());
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
}

// Whatever the search throws, the capture ends in its failure message and is done, so the
// next capture runs.
class FaultySearch : public BarcodeCapture, public ::testing::WithParamInterface<test::WorkerFault> {};

TEST_P(FaultySearch, EndsTheCaptureInFailureAndTheNextOneRuns) {
    const auto detector = test::detectorThatRaises(GetParam());
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    // Must exist before read() so that the error logged during the capture is caught.
    const platform::LogCapture log;
    capture({{BarcodeFormat::QRCode, "never read"}});
    ASSERT_TRUE(read()) << "the capture is done";
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_EQ(announcements(), QStringList{"Something went Wrong"});
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("what was there before"));
    EXPECT_TRUE(test::errorLogged(log, GetParam().logged));

    // The same fake now has a normal answer queued. The file is not rewritten, so "next" can only
    // come from the fake, which proves that the second capture got as far as the search.
    detector->enqueue(std::vector<platform::vision::BarcodeObservation>{{"QRCode", std::string("next")}});
    ASSERT_TRUE(read());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("next"));
}

// Runs the test once for each fault that the shared helper lists, so a fault added there is
// covered here as well.
INSTANTIATE_TEST_SUITE_P(Faults, FaultySearch, ::testing::ValuesIn(test::workerFaults()), test::CaseName());

// A capture stopped while its codes are searched for (the program quitting) ends at once and
// says nothing.
TEST_F(BarcodeCapture, ACaptureStoppedDuringTheSearchEndsSilently) {
    const auto detector = std::make_shared<platform::vision::FakeBarcodeDetector>();
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    // The action ignores its stop token and throws at once, which imitates a search that noticed
    // the stop request. Unlike the faults above, this exception must not lead to a failure
    // message.
    detector->enqueue(platform::vision::FakeBarcodeDetector::Action(
        [](std::stop_token) -> std::vector<platform::vision::BarcodeObservation> { throw platform::CancellationError(); }));
    capture({{BarcodeFormat::QRCode, "never read"}});
    ASSERT_TRUE(read());
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_TRUE(announcements().isEmpty());
}

TEST_F(BarcodeCapture, ACodeWithoutTextLeavesTheAdditiveTextAlone) {
    // Additive mode joins a new payload to the stored text with an empty line between. The
    // unreadable code comes first and must change neither the stored text nor the clipboard. The
    // later result has a single separator, so the skipped code left no gap behind.
    Keys::keepHistoryKey().set(true);
    Keys::clipboardKey().set(std::string("collected so far"));
    capture({{BarcodeFormat::QRCode, std::string{'\x10', '\x00', '\x01'}, true}});
    ASSERT_TRUE(read());
    EXPECT_EQ(Keys::clipboardKey().value(), "collected so far");
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("what was there before"));

    capture({{BarcodeFormat::QRCode, "next code"}});
    ASSERT_TRUE(read());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("collected so far\n\nnext code"));
}

TEST_F(BarcodeCapture, SuccessNotificationsOffHideTheConfirmationButNotTheSoundOrTheNoCodeMessages) {
    // Only the confirmation label depends on this setting. Speech is turned on as well, to show
    // that the payload is still read aloud while the label is hidden.
    Keys::disableSuccessNotifications().set(true);
    Keys::textToSpeech().set(true);
    capture({{BarcodeFormat::QRCode, "quiet"}});
    ASSERT_TRUE(read());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("quiet"));
    ASSERT_EQ(desktop_.voices.size(), 1U);
    EXPECT_EQ(desktop_.voices[0]->spoken, QStringList{"quiet"});
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_EQ(desktop_.sounds->played, QStringList{"complete"});

    capture({}, {"no code here"});
    ASSERT_TRUE(read());
    // The first capture showed no label, so this list holds the second one's message alone.
    EXPECT_EQ(hudLabels(), QStringList{"No QR/Bar Code Detected"});
}

TEST_F(BarcodeCapture, WithoutAScreenReaderNoSoundPlays) {
    // Replaces the running screen reader from the constructor. The copy still happens; only the
    // sound that goes with it is missing.
    setVoiceOverStatus(std::make_shared<test::NoScreenReader>());
    capture({{BarcodeFormat::QRCode, "silent"}});
    ASSERT_TRUE(read());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("silent"));
    EXPECT_TRUE(desktop_.sounds->played.isEmpty());
}

struct LinkCase {
    const char* name;
    std::string payload;
    const char* opened;  // nullptr: nothing opens
};

class CodeLinks : public BarcodeCapture, public ::testing::WithParamInterface<LinkCase> {};

// Link opening is switched on here because it is off unless set, as the last test shows. The
// clipboard gets the payload exactly as encoded, without the scheme that was added for opening.
TEST_P(CodeLinks, OnlyWebAndMailLinksThatAreMostOfThePayloadOpen) {
    Keys::isOpenLinksEnabled().set(true);
    capture({{BarcodeFormat::QRCode, GetParam().payload}});
    ASSERT_TRUE(read());
    EXPECT_EQ(openedLinks(), GetParam().opened ? QStringList{GetParam().opened} : QStringList{});
    EXPECT_EQ(desktop_.pasteboard->string(), QString::fromStdString(GetParam().payload));
}

// The web link in the two length cases has 19 characters. With a space and 69 letters the payload
// is 70 characters longer and the link opens; with one letter more it does not. A bare domain gets
// https and an email address gets mailto, while file, ssh and sms links stay closed. A host with a
// port, such as localhost:3000, has the same shape as a scheme followed by a path, so those cases
// make sure that it is still read as a host.
INSTANTIATE_TEST_SUITE_P(
    Payloads, CodeLinks,
    ::testing::Values(LinkCase{"WebAddress", "https://example.org/menu?table=12", "https://example.org/menu?table=12"},
                      LinkCase{"BareDomainOpensOverHttps", "example.org/menu", "https://example.org/menu"},
                      LinkCase{"EmailAddressOpensAMailLink", "orders@example.org", "mailto:orders@example.org"},
                      LinkCase{"LinkWithSeventyMoreCharacters", "https://example.org " + std::string(69, 'x'),
                               "https://example.org"},
                      LinkCase{"LinkWithSeventyOneMoreCharacters", "https://example.org " + std::string(70, 'x'),
                               nullptr},
                      LinkCase{"FileLinkNeverOpens", "file:///etc/passwd", nullptr},
                      LinkCase{"ProgramSchemeNeverOpens", "ssh://attacker.example.org", nullptr},
                      LinkCase{"SmsSchemeNeverOpens", "sms:+15551234567", nullptr},
                      LinkCase{"BareDomainWithPortKeepsItsPort", "example.org:8443/menu", "https://example.org:8443/menu"},
                      LinkCase{"AddressWithPort", "192.168.1.10:8080", "https://192.168.1.10:8080"},
                      LinkCase{"LocalhostWithPort", "localhost:3000/path", "https://localhost:3000/path"}),
    test::CaseName());

// Leaves the setting untouched, so this also pins down its default. The link is still copied as
// ordinary text.
TEST_F(BarcodeCapture, NothingOpensWhileLinkOpeningIsOff) {
    capture({{BarcodeFormat::QRCode, "https://example.org"}});
    ASSERT_TRUE(read());
    EXPECT_TRUE(openedLinks().isEmpty());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("https://example.org"));
}

}  // namespace
}  // namespace corvane::pipeline
