#include "Corvane/helpers/PdfPages.h"
#include "Corvane/pipeline/import/ContinuityReceiver.h"
#include "Corvane/pipeline/import/ImportHandedFile.h"
#include "Corvane/pipeline/import/ImportPasteboard.h"
#include "Corvane/pipeline/import/ReadSelectionFromPasteboard.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Log.h"
#include "platform/vision/DefaultBarcodeDetector.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/VNError.h"
#include "platform/vision/fake/FakeBarcodeDetector.h"
#include "platform/vision/fake/FakeImageAnalyzer.h"
#include "platform/vision/fake/FakeRecognizer.h"
#include "platform/vision/images/DecodedImage.h"
#include "platform/vision/tesseract/TesseractBackEnd.h"
#include "platform/vision/zxing/ZXingBarcodeDetector.h"
#include "tests/Corvane/helpers/PdfWriter.h"
#include "tests/support/CaseName.h"
#include "tests/support/CodePictures.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/WorkerFaults.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <future>

namespace corvane::pipeline {
namespace {

namespace fs = std::filesystem;
using Keys = SettingsKeys;
using platform::vision::FakeRecognizer;
using test::CodeSpec;
using ::testing::UnorderedElementsAre;

// A two-page scan: each page a grey picture of one line of DejaVu Sans at 150 dpi, drawn
// with ImageMagick and put into a PDF by Ghostscript.
fs::path twoPageScan() { return fs::path(CORVANE_TESTS_DIR) / "Corvane/pipeline/import/fixtures/two-pages.pdf"; }

std::uint32_t pngWidth(const std::vector<std::uint8_t>& png) {
    if (png.size() < 24) return 0;
    return (std::uint32_t{png[16]} << 24) | (std::uint32_t{png[17]} << 16) | (std::uint32_t{png[18]} << 8) | png[19];
}

// Blank pages told apart by their width in points, so a reading knows which page it has
// (at 200 dpi a page of 100 points renders 277 pixels wide, 200 points 555, 300 points 833).
std::vector<std::uint8_t> pagesOfWidths(const std::vector<double>& widths) {
    std::vector<test::PdfPage> pages;
    for (double width : widths) pages.push_back({width, 100, ""});
    return test::pdfOf(pages);
}

int pageOfWidth(std::uint32_t pixels) { return pixels < 400 ? 1 : pixels < 700 ? 2 : 3; }

// Files handed to Corvane for import, read to the end of the import, with the ZXing detector
// and a scripted recognizer unless a test installs the real one.
class Import : public test::DesktopTest {
protected:
    Import() {
        receiver().pageProgram = {CORVANE_PDFPAGE_PROGRAM, helpers::kPdfPageTimeLimit, {}};
        TextRecognition::resetState();
        settings_->set("RecognitionLanguage", std::string("en-US"));
        desktop_.pasteboard->changeByAnotherProgram(QStringLiteral("what was there before"));
    }
    ~Import() override {
        waitUntilIdle();
        if (const auto id = activity().operationID()) activity().finish(*id);
        TextRecognition::resetState();
        receiver().pageProgram = helpers::PdfPageProgram::besideRunningProgram();
    }

    static CaptureActivity& activity() { return CaptureActivity::shared(); }
    static ContinuityReceiver& receiver() { return ContinuityReceiver::shared(); }

    fs::path file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const auto path = home_ / name;
        test::writeFile(path, test::asString(bytes));
        return path;
    }

    // Hands the file over and runs the main loop until the import has ended.
    bool imported(const fs::path& path) {
        if (importHandedFile(path) != HandedFileImport::began) return false;
        return waitUntilIdle();
    }

    bool waitUntilIdle() {
        if (!executor_->runUntil([] { return !activity().isBusy(); }, std::chrono::seconds(120))) return false;
        executor_->runUntilIdle();
        return true;
    }

    // Closes the HUDs shown so far, so that the next step's stand alone.
    void closeHUDs() {
        for (auto* window : test::openHUDWindows()) window->close();
        test::processEventsUntil([] { return test::openHUDWindows().isEmpty(); });
    }

    std::optional<QString> clipboard() const { return desktop_.pasteboard->string(); }
    bool clipboardUntouched() const { return clipboard() == QStringLiteral("what was there before"); }
    const std::optional<RecognitionDiagnostics>& lastDiagnostics() const {
        return TextRecognition::state().lastDiagnostics;
    }

    // Which pages the recognizer was given, in order.
    std::vector<int> pagesRead() const {
        std::vector<int> pages;
        for (const auto& call : recognizer_->calls()) pages.push_back(pageOfWidth(pngWidth(call.imageData)));
        return pages;
    }

    std::shared_ptr<FakeRecognizer> recognizer_ = std::make_shared<FakeRecognizer>();
    platform::vision::ScopedDefaultRecognizer installedRecognizer_{recognizer_};
    std::shared_ptr<platform::vision::FakeImageAnalyzer> analyzer_ =
        std::make_shared<platform::vision::FakeImageAnalyzer>();
    platform::vision::ScopedDefaultImageAnalyzer installedAnalyzer_{analyzer_};
    platform::vision::ScopedDefaultBarcodeDetector detector_{std::make_shared<platform::vision::ZXingBarcodeDetector>()};
};

TEST_F(Import, AnImageWithACodeAndTextGivesTheCodeAndLeavesTheTextUnread) {
    Keys::isOpenLinksEnabled().set(true);
    const auto image = file("scan.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, "https://example.org/scan"}},
                                                         {"Words printed under the code"}));
    ASSERT_EQ(importHandedFile(image), HandedFileImport::began);
    EXPECT_TRUE(activity().hasPendingProgress()) << "an import shows progress when it runs long";
    ASSERT_TRUE(waitUntilIdle());

    EXPECT_EQ(clipboard(), QStringLiteral("https://example.org/scan"));
    EXPECT_EQ(recognizer_->callCount(), 0U);
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
    EXPECT_TRUE(announcements().isEmpty()) << "imports never announce";
    EXPECT_TRUE(desktop_.workspace->opened.isEmpty()) << "an import opens no link";
    EXPECT_FALSE(activity().isShowingProgress());
    EXPECT_FALSE(ContinuityReceiver::shared().recognizedText) << "delivered payloads are cleared";
}

TEST_F(Import, IdenticalCodesGiveOneLineAndDifferentCodesTwo) {
    const CodeSpec ticket{ZXing::BarcodeFormat::QRCode, "TICKET-0042"};
    ASSERT_TRUE(imported(file("same.png", test::codePicture({ticket, ticket}))));
    EXPECT_EQ(clipboard(), QStringLiteral("TICKET-0042"));
    closeHUDs();

    ASSERT_TRUE(imported(file("two.png", test::codePicture({ticket, {ZXing::BarcodeFormat::DataMatrix, "LOT 7"}}))));
    EXPECT_THAT(clipboard().value_or(QString()).split(u'\n'), UnorderedElementsAre("TICKET-0042", "LOT 7"));
}

TEST_F(Import, AJpegPhotoIsImportedLikeAPng) {
    const auto photo =
        file("IMG_0001.jpg", test::codePicture({{ZXing::BarcodeFormat::QRCode, "from a phone"}}, {}, IFF_JFIF_JPEG));
    ASSERT_TRUE(imported(photo));
    EXPECT_EQ(clipboard(), QStringLiteral("from a phone"));
}

TEST_F(Import, CodesWithoutTextSendTheImageToTheTextReading) {
    recognizer_->enqueueLines({"Text beside a code of bytes"});
    const auto image = file("bytes.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, "\x01\x02\x03", true}}));
    ASSERT_TRUE(imported(image));
    EXPECT_EQ(clipboard(), QStringLiteral("Text beside a code of bytes"));
}

TEST_F(Import, ACodeOfOnlyBlanksSendsTheImageToTheTextReading) {
    recognizer_->enqueueLines({"Text beside a code of spaces"});
    ASSERT_TRUE(imported(file("spaces.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, " \r\n "}}))));
    EXPECT_EQ(clipboard(), QStringLiteral("Text beside a code of spaces"));
    EXPECT_EQ(recognizer_->callCount(), 1U);
}

TEST_F(Import, AFailedCodeSearchSaysSoAndTheImageIsStillReadForText) {
    const auto detector = std::make_shared<platform::vision::FakeBarcodeDetector>();
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    detector->enqueue(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
    recognizer_->enqueueLines({"Read all the same"});
    ASSERT_TRUE(imported(file("photo.png", test::codePicture({}, {"Read all the same"}))));
    EXPECT_EQ(clipboard(), QStringLiteral("Read all the same"));
    EXPECT_THAT(hudLabels(), UnorderedElementsAre("Failed", "Copied to Clipboard"));
}

TEST_F(Import, AnImageWithNeitherCodesNorTextSaysNoDataDetected) {
    Keys::textNoDetectedCount().set(1);
    ASSERT_TRUE(imported(file("blank.png", test::plainImage(400, 300, 0xffffff))));
    EXPECT_TRUE(clipboardUntouched());
    EXPECT_EQ(hudLabels(), QStringList{"No Data Detected"});
    EXPECT_EQ(Keys::textNoDetectedCount().value(), 1) << "an image is not part of the run of empty captures";
}

// A dash and a space at the end of a line are a hyphenation the layout drops: these lines
// get past the recognizer's own blank check and are laid out as blanks.
const std::vector<std::string> kDashLines{" - ", "- "};

TEST_F(Import, AnImageReadAsBlanksSaysNoDataDetected) {
    Keys::lineSettings().set(true);
    recognizer_->enqueueLines(kDashLines);
    ASSERT_TRUE(imported(file("dashes.png", test::plainImage(400, 300, 0xffffff))));
    EXPECT_EQ(recognizer_->callCount(), 1U);
    EXPECT_TRUE(clipboardUntouched());
    EXPECT_EQ(hudLabels(), QStringList{"No Data Detected"});
}

TEST_F(Import, PdfPagesReadAsBlanksAreLeftOut) {
    Keys::lineSettings().set(false);
    recognizer_->setFallbackOutcome(FakeRecognizer::Action([](const FakeRecognizer::Call& call, std::stop_token) {
        return FakeRecognizer::observations(pageOfWidth(pngWidth(call.imageData)) == 2 ? std::vector<std::string>{"Page two"}
                                                                                        : kDashLines);
    }));
    ASSERT_TRUE(imported(file("three.pdf", pagesOfWidths({100, 200, 300}))));
    EXPECT_EQ(clipboard(), QStringLiteral("Page two"));
    closeHUDs();

    ASSERT_TRUE(imported(file("blank.pdf", pagesOfWidths({100, 300}))));
    EXPECT_EQ(hudLabels(), QStringList{"No Text Detected"});
    EXPECT_EQ(clipboard(), QStringLiteral("Page two"));
}

TEST_F(Import, ImportedTextIsSpokenAndConfirmedUnlessConfirmationsAreOff) {
    Keys::textToSpeech().set(true);
    Keys::disableSuccessNotifications().set(true);
    recognizer_->enqueueLines({"Spoken but not shown"});
    ASSERT_TRUE(imported(file("page.png", test::codePicture({}, {"Spoken but not shown"}))));
    EXPECT_EQ(clipboard(), QStringLiteral("Spoken but not shown"));
    ASSERT_EQ(desktop_.voices.size(), 1U);
    EXPECT_EQ(desktop_.voices[0]->spoken, QStringList{"Spoken but not shown"});
    EXPECT_TRUE(hudLabels().isEmpty());
}

// The whole road with the recognizer the program installs, for an image and for a scan.
TEST_F(Import, ScreenTextAndAScannedPdfAreReadByTheRealRecognizer) {
    const platform::vision::ScopedDefaultRecognizer restoreRecognizer(nullptr);
    const platform::vision::ScopedDefaultImageAnalyzer restoreAnalyzer(nullptr);
    const auto backEnd = platform::vision::installTesseractBackEnd();

    const auto text = test::renderScreenText({"Corvane imports what a phone", "hands over to it."},
                                             {.font = test::dejaVuSans(), .pixelSize = 15});
    Keys::lineSettings().set(false);
    ASSERT_TRUE(imported(file("text.png", text.png)));
    EXPECT_EQ(clipboard(), QStringLiteral("Corvane imports what a phone hands over to it."));
    closeHUDs();

    Keys::lineSettings().set(true);
    Keys::textNoDetectedCount().set(2);
    ASSERT_TRUE(imported(twoPageScan()));
    EXPECT_EQ(clipboard(), QStringLiteral("Corvane reads the first page\nand then the second one"));
    EXPECT_EQ(Keys::textNoDetectedCount().value(), 0);
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
}

TEST_F(Import, PdfPagesAreReadInOrderAndThoseWithoutTextLeftOut) {
    recognizer_->setFallbackOutcome(FakeRecognizer::Action([](const FakeRecognizer::Call& call, std::stop_token) {
        switch (pageOfWidth(pngWidth(call.imageData))) {
            case 1: return FakeRecognizer::observations({"Page one"});
            case 2: return FakeRecognizer::observations({});
            default: return FakeRecognizer::observations({"Page three"});
        }
    }));
    ASSERT_TRUE(imported(file("three.pdf", pagesOfWidths({100, 200, 300}))));
    EXPECT_EQ(clipboard(), QStringLiteral("Page one\nPage three"));
    const auto pages = pagesRead();
    EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end())) << "pages are read one after another, in order";
    EXPECT_EQ(analyzer_->callCount(), 0U);
}

TEST_F(Import, AFailingPageEndsTheImportWithItsFailureAndCopiesNothing) {
    recognizer_->setFallbackOutcome(FakeRecognizer::Action([](const FakeRecognizer::Call& call, std::stop_token) {
        if (pageOfWidth(pngWidth(call.imageData)) == 2) {
            platform::vision::throwVNError(platform::vision::VNErrorInvalidArgument, "page two cannot be read");
        }
        return FakeRecognizer::observations({"Some text"});
    }));
    ASSERT_TRUE(imported(file("three.pdf", pagesOfWidths({100, 200, 300}))));
    EXPECT_TRUE(clipboardUntouched());
    EXPECT_THAT(pagesRead(), ::testing::Not(::testing::Contains(3))) << "the pages after the failure are not read";
    ASSERT_TRUE(lastDiagnostics());
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
}

// A page of a few hundred kilobytes that poppler draws for many seconds (for minutes, had it
// been a few megabytes), on a page of the given width.
test::PdfPage drawingBombOfWidth(double width) { return {width, 100, test::drawingBomb(4'000'000), 0, "<< >>", true}; }

// Long enough for an ordinary page to be rendered apart on a busy machine under the
// sanitizers, far too short for the bomb.
constexpr std::chrono::milliseconds kPageTimeLimit{2000};

std::vector<std::string> noticesOf(const platform::LogCapture& log) {
    std::vector<std::string> notices;
    for (const auto& entry : log.entries()) {
        if (entry.category == "Import") notices.push_back(entry.redacted());
    }
    return notices;
}

TEST_F(Import, APageThatDrawsPastTheTimeLimitIsSkippedAndTheOthersRead) {
    receiver().pageProgram.timeLimit = kPageTimeLimit;
    recognizer_->setFallbackOutcome(FakeRecognizer::Action([](const FakeRecognizer::Call& call, std::stop_token) {
        return FakeRecognizer::observations({pageOfWidth(pngWidth(call.imageData)) == 1 ? "Page one" : "Page three"});
    }));
    const platform::LogCapture log;
    ASSERT_TRUE(imported(file("bomb.pdf", test::pdfOf({{100, 100, ""}, drawingBombOfWidth(200), {300, 100, ""}}))));
    EXPECT_EQ(clipboard(), QStringLiteral("Page one\nPage three"));
    EXPECT_EQ(pagesRead(), (std::vector<int>{1, 3}));
    EXPECT_EQ(noticesOf(log), std::vector<std::string>{"Page 2 of 3 is skipped: its rendering took longer than 2.0 s"});
}

// Pages that draw without end may all share one content stream: after two of them the
// document is given up, not held for another time limit a page.
TEST_F(Import, AfterTwoPagesOutOfTimeTheRestAreSkippedUnrendered) {
    receiver().pageProgram.timeLimit = kPageTimeLimit;
    recognizer_->setFallbackOutcome(FakeRecognizer::observations({"never read"}));
    const platform::LogCapture log;
    const auto bomb = drawingBombOfWidth(100);
    ASSERT_TRUE(imported(file("bombs.pdf", test::pdfOf({bomb, bomb, bomb, {300, 100, ""}}))));
    EXPECT_EQ(recognizer_->callCount(), 0U);
    EXPECT_EQ(hudLabels(), QStringList{"No Text Detected"});
    EXPECT_EQ(noticesOf(log), (std::vector<std::string>{
                                  "Page 1 of 4 is skipped: its rendering took longer than 2.0 s",
                                  "Page 2 of 4 is skipped: its rendering took longer than 2.0 s",
                                  "Page 3 of 4 and those after it are skipped: 2 pages ran out of rendering time"}));
}

// A quit stops the import's worker; it must not wait for poppler to finish the page.
TEST_F(Import, AStopEndsThePageUnderWayAtOnce) {
    const auto pdf = test::pdfOf({drawingBombOfWidth(100), {300, 100, ""}});
    std::stop_source stop;
    auto import = std::async(std::launch::async, [&pdf, token = stop.get_token()] {
        try {
            receiver().handlePages(pdf, token);
        } catch (const platform::CancellationError&) {
            return true;
        }
        return false;
    });
    ASSERT_EQ(import.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the page draws until stopped";
    stop.request_stop();
    // A fraction of the page's own time.
    ASSERT_EQ(import.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_TRUE(import.get());
    EXPECT_EQ(recognizer_->callCount(), 0U);
}

// A standard A0 page with one line of large text.
std::vector<std::uint8_t> a0Poster() {
    return test::pdfOf({{2384, 3370, "BT /F1 96 Tf 200 3000 Td (Corvane reads large pages) Tj ET", 0,
                         test::kHelveticaResources}});
}

// A page larger than the pixel budget is read at the largest resolution within it (the budget
// is lowered here so that the page stays quick; the import's is 40 million pixels).
TEST_F(Import, APageLargerThanThePixelBudgetIsReadAtTheResolutionThatFits) {
    receiver().pageProgram.rendering.maximumPagePixels = 4'000'000;
    std::vector<QSize> sizes;
    recognizer_->setFallbackOutcome(FakeRecognizer::Action([&sizes](const FakeRecognizer::Call& call, std::stop_token) {
        QImage page;
        page.loadFromData(call.imageData.data(), static_cast<int>(call.imageData.size()), "PNG");
        sizes.push_back(page.size());
        return FakeRecognizer::observations({"Corvane reads large pages"});
    }));
    ASSERT_TRUE(imported(file("a0.pdf", a0Poster())));
    ASSERT_EQ(sizes.size(), 1U);
    EXPECT_EQ(sizes[0], QSize(1682, 2377)) << "the whole page at 50.8 dpi";
    EXPECT_EQ(clipboard(), QStringLiteral("Corvane reads large pages"));
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
}

TEST_F(Import, APdfWithoutTextIsARunOfEmptyReadings) {
    const auto blank = file("blank.pdf", pagesOfWidths({100, 100}));
    ASSERT_TRUE(imported(blank));
    EXPECT_EQ(hudLabels(), QStringList{"No Text Detected"});
    EXPECT_EQ(Keys::textNoDetectedCount().value(), 1);
    EXPECT_TRUE(clipboardUntouched());
}

struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    QStringList huds;
};

// Read by the real back end, whose decoder tells a damaged image from an empty one.
class RealBackEnd : public Import {
protected:
    platform::vision::ScopedDefaultRecognizer restoreRecognizer_{nullptr};
    platform::vision::ScopedDefaultImageAnalyzer restoreAnalyzer_{nullptr};
    platform::vision::TesseractBackEnd backEnd_ = platform::vision::installTesseractBackEnd();
};

class DamagedFile : public RealBackEnd, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, EndsInAMessageAndLeavesTheClipboardAlone) {
    const auto path = file("damaged", GetParam().bytes);
    importHandedFile(path);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(clipboardUntouched());
    EXPECT_EQ(hudLabels(), GetParam().huds);
}

std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        // The code search cannot decode it, and the reading does not try again.
        DamagedCase{"TruncatedPng", truncated(test::codePicture({{ZXing::BarcodeFormat::QRCode, "cut"}}), 120),
                    {"Failed"}},
        DamagedCase{"PdfHeaderOverGarbage", test::bytesOf("%PDF-1.7\n\x01\x02 nothing of a document follows\n"),
                    {"No Text Detected"}},
        DamagedCase{"NoImageAtAll", test::bytesOf("Just some words in a text file.\n"), {"Failed"}},
        DamagedCase{"EmptyFile", {}, {"Failed"}}),
    test::CaseName());

TEST_F(RealBackEnd, TheTextOfAnA0PageIsRead) {
    receiver().pageProgram.rendering.maximumPagePixels = 4'000'000;
    ASSERT_TRUE(imported(file("a0.pdf", a0Poster())));
    EXPECT_EQ(clipboard(), QStringLiteral("Corvane reads large pages"));
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
}

// A small file of hundreds of empty scans would keep a decoder busy for minutes, once for the
// code search and once more for the reading: it is refused at the scan past the limit, once.
TEST_F(RealBackEnd, AJpegOfTooManyScansIsRefusedOnceAndFails) {
    const platform::LogCapture log;
    ASSERT_TRUE(imported(file("scans.jpg", test::emptyScansJpeg(1024, 1024, test::kMostEmptyScans))));
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_TRUE(clipboardUntouched());
    EXPECT_FALSE(activity().isShowingProgress());
    int refusals = 0;
    for (const auto& entry : log.entries()) {
        if (entry.redacted() == "JPEG data refused at scan 301: more than 300 scans") ++refusals;
    }
    EXPECT_EQ(refusals, 1);
}

// The code search and the text reading of an import share one decoding of the image, and
// the text read is the one each would have read on its own.
TEST_F(RealBackEnd, AnImportDecodesTheImageOnceForTheCodeSearchAndTheReading) {
    const std::vector<std::string> lines{"Corvane imports what a phone", "hands over to it."};
    const auto screen = test::renderScreenText(lines, {.font = test::dejaVuSans(), .pixelSize = 15});
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files{
        {"screen.png", screen.png}, {"photo.jpg", test::codePicture({}, lines, IFF_JFIF_JPEG)}};
    Keys::lineSettings().set(false);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const auto before = platform::vision::decodedImageCount();
        ASSERT_TRUE(imported(file(name, bytes)));
        EXPECT_EQ(platform::vision::decodedImageCount() - before, 1U);
        EXPECT_EQ(clipboard(), QStringLiteral("Corvane imports what a phone hands over to it."));
        closeHUDs();
    }
}

// Whatever a step throws, the operation ends as a failure and releases the capture operation,
// so the next file is read.
class FaultyStep : public Import, public ::testing::WithParamInterface<test::WorkerFault> {};

TEST_P(FaultyStep, EndsTheImportInFailureAndTheNextOneIsRead) {
    const auto detector = test::detectorThatRaises(GetParam());
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    const platform::LogCapture log;
    ASSERT_TRUE(imported(file("first.png", test::codePicture({}, {"never read"}))));
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_FALSE(activity().isShowingProgress());
    EXPECT_EQ(recognizer_->callCount(), 0U);
    EXPECT_TRUE(test::errorLogged(log, GetParam().logged));
    closeHUDs();

    detector->enqueue(std::vector<platform::vision::BarcodeObservation>{{"QRCode", std::string("second")}});
    ASSERT_TRUE(imported(file("second.png", test::codePicture({}))));
    EXPECT_EQ(clipboard(), QStringLiteral("second"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultyStep, ::testing::ValuesIn(test::workerFaults()), test::CaseName());

TEST_F(Import, AFileOverTheSizeLimitIsRefusedUnread) {
    const auto detector = std::make_shared<platform::vision::FakeBarcodeDetector>();
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    auto bytes = test::codePicture({{ZXing::BarcodeFormat::QRCode, "too big"}});
    const auto big = file("big.png", bytes);
    fs::resize_file(big, kMaximumImportFileSize + 1);  // a PNG with a long tail of zeros

    EXPECT_EQ(importHandedFile(big), HandedFileImport::unreadable);
    EXPECT_FALSE(activity().isBusy());
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_EQ(detector->callCount(), 0U);
    EXPECT_TRUE(clipboardUntouched());

    fs::resize_file(big, kMaximumImportFileSize);
    EXPECT_TRUE(imported(big)) << "a file of exactly the limit is read";
    EXPECT_EQ(detector->callCount(), 1U);
}

TEST_F(Import, ADocumentOfTooManyPagesFails) {
    ASSERT_TRUE(imported(file("long.pdf", pagesOfWidths(std::vector<double>(helpers::kMaximumPdfPages + 1, 100)))));
    EXPECT_EQ(hudLabels(), QStringList{"Failed"});
    EXPECT_EQ(recognizer_->callCount(), 0U);
    EXPECT_TRUE(clipboardUntouched());
}

TEST_F(Import, LinksAreFollowedOnlyToRegularFiles) {
    const auto image = file("real.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, "through a link"}}));
    fs::create_symlink(image, home_ / "link.png");
    ASSERT_TRUE(imported(home_ / "link.png"));
    EXPECT_EQ(clipboard(), QStringLiteral("through a link"));
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
    closeHUDs();

    // Opening a pipe with no writer would wait for one forever.
    ASSERT_EQ(::mkfifo((home_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink(home_ / "pipe", home_ / "pipe.png");
    fs::create_directory(home_ / "folder.png");
    EXPECT_EQ(importHandedFile(home_ / "pipe.png"), HandedFileImport::unreadable);
    EXPECT_EQ(importHandedFile(home_ / "folder.png"), HandedFileImport::unreadable);
    EXPECT_EQ(hudLabels(), (QStringList{"Failed", "Failed"}));
}

// A launch tells its user why a file was not opened, so a path that leads nowhere is told
// apart from a file that is there but cannot be read.
TEST_F(Import, APathThatLeadsNowhereIsMissing) {
    test::writeFile(home_ / "notes.png", "plain text");
    fs::create_symlink(home_ / "gone.png", home_ / "dangling.png");
    EXPECT_EQ(importHandedFile(home_ / "missing.png"), HandedFileImport::missing);
    EXPECT_EQ(importHandedFile(home_ / "dangling.png"), HandedFileImport::missing);
    EXPECT_EQ(importHandedFile(home_ / "notes.png" / "inside.png"), HandedFileImport::missing);
    EXPECT_EQ(importHandedFile(home_ / "notes.png"), HandedFileImport::unreadable);
    EXPECT_EQ(hudLabels(), (QStringList{"Failed", "Failed", "Failed", "Failed"}));
    EXPECT_TRUE(clipboardUntouched());
}

// A handed file comes from outside the program, so its refusal is shown; an insert through
// the pasteboard keeps silent, as a capture entry does while busy.
TEST_F(Import, AFileHandedOverWhileACaptureRunsIsRefusedUnreadAndSaysSo) {
    const auto detector = std::make_shared<platform::vision::FakeBarcodeDetector>();
    const platform::vision::ScopedDefaultBarcodeDetector installed(detector);
    const auto capture = activity().beginSelection();
    ASSERT_TRUE(capture);

    const auto image = file("scan.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, "later"}}));
    EXPECT_EQ(importHandedFile(image), HandedFileImport::busy);
    EXPECT_EQ(hudLabels(), QStringList{"Busy: File Not Opened"});
    EXPECT_FALSE(readSelectionFromPasteboard(ImportPasteboard::withContents(test::codePicture({}))));
    EXPECT_EQ(hudLabels(), QStringList{"Busy: File Not Opened"});
    EXPECT_EQ(activity().operationID(), capture) << "the capture keeps its operation";
    EXPECT_EQ(detector->callCount(), 0U);
    activity().finish(*capture);
}

TEST_F(Import, ASecondFileWhileOneIsReadIsRefused) {
    const auto first = file("first.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, "first"}}));
    const auto second = file("second.png", test::codePicture({{ZXing::BarcodeFormat::QRCode, "second"}}));
    ASSERT_EQ(importHandedFile(first), HandedFileImport::began);
    EXPECT_EQ(importHandedFile(second), HandedFileImport::busy);
    ContinuityReceiver::shared().importImage(test::codePicture({{ZXing::BarcodeFormat::QRCode, "third"}}));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(clipboard(), QStringLiteral("first"));
    QStringList labels = hudLabels();
    labels.sort();  // both are open; their order among the windows is not fixed
    EXPECT_EQ(labels, (QStringList{"Busy: File Not Opened", "Copied to Clipboard"}));
}

struct PreferenceCase {
    const char* name;
    std::vector<ImportType> types;  // each holds a picture of a code naming its type
    const char* copied;             // nullptr: nothing is imported
};

class RequestorPreference : public Import, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(RequestorPreference, TakesPngBeforeJpegBeforePdf) {
    ImportPasteboard pasteboard;
    for (const auto type : GetParam().types) {
        switch (type) {
            case ImportType::png:
                pasteboard.setData(type, test::codePicture({{ZXing::BarcodeFormat::QRCode, "png"}}));
                break;
            case ImportType::jpeg:
                pasteboard.setData(type, test::codePicture({{ZXing::BarcodeFormat::QRCode, "jpeg"}}, {}, IFF_JFIF_JPEG));
                break;
            case ImportType::pdf: pasteboard.setData(type, pagesOfWidths({100})); break;
        }
    }
    recognizer_->setFallbackOutcome(FakeRecognizer::observations({"pdf"}));
    EXPECT_EQ(readSelectionFromPasteboard(pasteboard), GetParam().copied != nullptr);
    ASSERT_TRUE(waitUntilIdle());
    if (GetParam().copied) {
        EXPECT_EQ(clipboard(), QString::fromUtf8(GetParam().copied));
    } else {
        EXPECT_TRUE(clipboardUntouched());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pasteboards, RequestorPreference,
    ::testing::Values(PreferenceCase{"AllThree", {ImportType::pdf, ImportType::jpeg, ImportType::png}, "png"},
                      PreferenceCase{"JpegAndPdf", {ImportType::pdf, ImportType::jpeg}, "jpeg"},
                      PreferenceCase{"PdfAlone", {ImportType::pdf}, "pdf"},
                      PreferenceCase{"Nothing", {}, nullptr}),
    test::CaseName());

}  // namespace
}  // namespace corvane::pipeline
