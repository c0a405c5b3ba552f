/*
 * Draws text into images with known line positions, reads them through the recognizer and compares
 * the text, the boxes, the errors and the number of engines loaded. The first tests vary size,
 * theme and layout, some by pasting drawings together or cutting them with Leptonica. The later
 * ones cover settings, refusals, cancellation, threads and model folders. Drawn boxes are in
 * pixels from the top, recognized ones in shares of the image from the bottom, so comparing them
 * needs a flip.
 */
#include "platform/vision/tesseract/TesseractRecognizer.h"

#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Log.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNError.h"
#include "platform/vision/VNImageRequestHandler.h"
#include "platform/vision/VisionError.h"
#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/TessdataFolder.h"
#include "tests/platform/vision/images/StandardErrorCapture.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;

using corvane::test::PixelBox;
using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;
using samples::english;
using samples::kScreenLines;
using samples::lineTexts;
using samples::screenText;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// The recognized box lies on the drawn line: same horizontal extent, within the line's
// ascender-to-descender band, in the original image's normalized coordinates.
void expectBoxOnLine(const NormalizedRect& box, const PixelBox& line, int width, int height) {
    // The sides may be off by three pixels, whatever the width: in an image 600 pixels wide that
    // is 0.005.
    const double pixel = 1.0 / width;
    EXPECT_NEAR(box.x, static_cast<double>(line.left) / width, 3 * pixel);
    EXPECT_NEAR(box.x + box.width, static_cast<double>(line.right) / width, 3 * pixel);
    // Recognized boxes measure y from the bottom, drawn ones from the top. A box with y 0.7 and
    // height 0.1 has its top edge at 0.2 and its bottom edge at 0.3 once flipped.
    const double top = 1.0 - (box.y + box.height);
    EXPECT_GE(top, (line.top - 2.0) / height);
    EXPECT_LE(1.0 - box.y, (line.bottom + 2.0) / height);
    // Without this, a thin sliver anywhere inside the band would pass the two checks above.
    EXPECT_GE(box.height, 0.5 * (line.bottom - line.top) / height);
}

TEST(TesseractRecognizer, ReadsScreenTextLineByLineInLightAndDarkThemes) {
    // One recognizer serves all six readings, so the load count at the end shows that neither size
    // nor theme calls for another engine.
    TesseractRecognizer recognizer;
    for (int size : {11, 13, 16}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (dark ? " px dark" : " px light"));
            const auto image = screenText(kScreenLines, size, dark);
            const auto lines = recognizer.recognize(image.png, english(), {});
            // Stops on a mismatch, since the loop below uses the index of a read line to look up
            // the drawn one.
            ASSERT_THAT(lineTexts(lines), ElementsAreArray(kScreenLines));
            for (std::size_t index = 0; index < lines.size(); ++index) {
                expectBoxOnLine(lines[index].boundingBox, image.lineBoxes[index], image.width, image.height);
                EXPECT_GT(lines[index].confidence, 0.5F);
                EXPECT_LE(lines[index].confidence, 1.0F);
                // The text check above has shown that each line has a candidate: without one its
                // text would have been empty.
                EXPECT_EQ(lines[index].candidates.front().confidence, lines[index].confidence);
            }
        }
    }
    EXPECT_EQ(recognizer.engineLoadCount(), 1U);
}

// Letters of a poster or a large-format PDF page, ten times the size of screen text: the
// wide strokes of a bold face read as other letters at the size they come in ("apworoved",
// "Nerth Meashew"), and read as well as screen text once reduced.
TEST(TesseractRecognizer, ReadsVeryLargeBoldTextAsWellAsScreenText) {
    const std::vector<std::string> poster{"Site plan revision 7 approved", "North Meadow Housing, Phase 2"};
    // The bold face is looked up beside the regular one, so both must be installed in the same
    // folder.
    const auto bold = corvane::test::dejaVuSans().parent_path() / "DejaVuSans-Bold.ttf";
    TesseractRecognizer recognizer;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto image = screenText(poster, 130, dark, bold);
        const auto lines = recognizer.recognize(image.png, english(), {});
        ASSERT_THAT(lineTexts(lines), ElementsAreArray(poster));
        // Mapped back to the capture: on the drawn line, within the side bearings of its
        // first and last letters (a tenth of the size) of its pen's extent.
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const auto& box = lines[index].boundingBox;
            const auto& drawn = image.lineBoxes[index];
            // A tenth of the 130 pixel letters, as a share of the width. This is wider than the
            // three pixels allowed for small text, because the gap between the pen's start and the
            // ink grows with the letters.
            const double bearing = 13.0 / image.width;
            EXPECT_NEAR(box.x, static_cast<double>(drawn.left) / image.width, bearing);
            EXPECT_NEAR(box.x + box.width, static_cast<double>(drawn.right) / image.width, bearing);
            // No slack is given vertically: the band runs from ascender to descender, and letters
            // this large leave room inside it.
            EXPECT_GE(1.0 - (box.y + box.height), static_cast<double>(drawn.top) / image.height);
            EXPECT_LE(1.0 - box.y, static_cast<double>(drawn.bottom) / image.height);
            EXPECT_GE(box.height, 0.5 * (drawn.bottom - drawn.top) / image.height);
        }
    }
}

// A page's large bold title over its lines of screen text, as a web page's heading or the
// title block of a large-format PDF page: the small text keeps the page at its size, and
// the title's wide strokes must not be taken for dark panels ("North hteacow Housing").
TEST(TesseractRecognizer, ReadsALargeBoldTitleOverScreenText) {
    const std::vector<std::string> title{"North Meadow Housing"};
    const auto bold = corvane::test::dejaVuSans().parent_path() / "DejaVuSans-Bold.ttf";
    TesseractRecognizer recognizer;
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto heading = screenText(title, 110, dark, bold);
        const auto body = screenText(kScreenLines, 13, dark);
        // The heading's width is enough for both: its 20 characters at 110 pixels draw wider than
        // the 57 of the longest body line at 13.
        PixPtr canvas(pixCreate(heading.width, heading.height + body.height, 32));
        ASSERT_TRUE(canvas);
        // Leptonica keeps red, green and blue in the upper three bytes of a 32-bit pixel, so
        // 0x1e1e1e00 is the dark theme's grey. The fill also covers the strip to the right of the
        // narrower body, which would otherwise stay black on a light page.
        pixSetAllArbitrary(canvas.get(), dark ? 0x1e1e1e00 : 0xffffff00);
        for (const auto& [drawing, top] : {std::pair{&heading, 0}, std::pair{&body, heading.height}}) {
            PixPtr drawn(pixReadMem(drawing->png.data(), drawing->png.size()));
            ASSERT_TRUE(drawn);
            // pixRasterop copies only between images of equal depth, so each drawing is brought to
            // the canvas's 32 bits first.
            PixPtr colour(pixConvertTo32(drawn.get()));
            pixRasterop(canvas.get(), 0, top, drawing->width, drawing->height, PIX_SRC, colour.get(), 0, 0);
        }
        // The title comes first because the order is checked too: lines are expected from top to
        // bottom.
        std::vector<std::string> expected = title;
        expected.insert(expected.end(), kScreenLines.begin(), kScreenLines.end());
        const auto lines = recognizer.recognize(corvane::test::encodePix(canvas.get()), english(), {});
        EXPECT_THAT(lineTexts(lines), ElementsAreArray(expected));
    }
}

// A dark sidebar beside a light editor: each panel's text is read in its own theme.
TEST(TesseractRecognizer, ReadsTheTextOfADarkPanelBesideALightOne) {
    const auto dark = screenText({kScreenLines[0]}, 13, true);
    const auto light = screenText({kScreenLines[1]}, 13, false);
    const int width = dark.width + light.width;
    const int height = dark.height + light.height;
    PixPtr canvas(pixCreate(width, height, 32));
    ASSERT_TRUE(canvas);
    pixSetAllArbitrary(canvas.get(), 0xffffff00);
    // The dark area takes the full height, so it reaches below its own text and runs beside the
    // light panel's line. The box is a plain C handle and is freed by hand.
    BOX* sidebar = boxCreate(0, 0, dark.width, height);
    pixSetInRectArbitrary(canvas.get(), sidebar, 0x1e1e1e00);
    boxDestroy(&sidebar);
    // The sidebar's line at its top, the editor's lower down, so neither continues the other.
    for (const auto& [panel, x, y] : {std::tuple{&dark, 0, 0}, std::tuple{&light, dark.width, dark.height}}) {
        PixPtr drawn(pixReadMem(panel->png.data(), panel->png.size()));
        ASSERT_TRUE(drawn);
        PixPtr colour(pixConvertTo32(drawn.get()));
        pixRasterop(canvas.get(), x, y, panel->width, panel->height, PIX_SRC, colour.get(), 0, 0);
    }
    TesseractRecognizer recognizer;
    const auto lines = recognizer.recognize(corvane::test::encodePix(canvas.get()), english(), {});
    // The order is left open, since neither panel comes before the other by rule.
    EXPECT_THAT(lineTexts(lines), UnorderedElementsAreArray(kScreenLines));
}

TEST(TesseractRecognizer, ReadsATightCropAndFindsNothingInABlankOne) {
    TesseractRecognizer recognizer;
    corvane::test::ScreenTextStyle style;
    style.font = corvane::test::liberationSans();
    // No margin means the drawing has no background of its own around the line, so the reading
    // depends on the border added in preparation.
    style.margin = 0;
    const auto tight = corvane::test::renderScreenText({"Downloads: 3 of 7 files completed"}, style);
    EXPECT_THAT(lineTexts(recognizer.recognize(tight.png, english(), {})),
                ElementsAreArray({"Downloads: 3 of 7 files completed"}));
    // A blank image gives no observations at all, not one with empty text.
    EXPECT_TRUE(recognizer.recognize(corvane::test::plainImage(400, 60, 0xffffff), english(), {}).empty());
}

// A terminal's `ls -l`: columns of permissions, counts, owners, right-aligned sizes and
// dates. The automatic layout cuts such a page into a block per column, and read block by
// block it loses the sizes, the days and the years.
const std::vector<std::string> kListing{
    "$ ls -l /usr/bin | head -9",
    "total 366324",
    "-rwxr-xr-x 1 root root      14439 May 17  2024 add-apt-repository",
    "-rwxr-xr-x 1 root root      68496 Sep 20  2022 arch",
    "-rwxr-xr-x 1 root root      14720 Mar  2  2023 awk",
    "-rwxr-xr-x 1 root root    1265648 Apr 18  2025 bash",
    "-rwxr-xr-x 1 root root      39224 Sep 20  2022 basename",
    "-rwxr-xr-x 1 root root          6 Jan 11  2024 bzcat",
    "-rwxr-xr-x 1 root root      35400 Jan 11  2024 bzip2",
    "-rwxr-xr-x 1 root root     153312 Feb 13 09:41 chattr",
};

// Drops leading spaces and shrinks each run to a single one, as the reading joins words: "root
// 14439" becomes "root 14439". A line of spaces alone becomes empty.
std::string folded(const std::string& line) {
    std::string text;
    for (const char letter : line) {
        // A space is kept only after a letter that is not a space, so both the start of the line
        // and the rest of a run fail the test.
        if (letter != ' ' || (!text.empty() && text.back() != ' ')) text += letter;
    }
    return text;
}

TEST(TesseractRecognizer, ReadsEveryColumnOfATerminalListingRowByRow) {
    // The readings do not keep column widths, so the listing is compared with its spaces folded; a
    // missing size or year still shows.
    std::vector<std::string> expected;
    for (const auto& line : kListing) expected.push_back(folded(line));
    TesseractRecognizer recognizer;
    for (int size : {13, 15}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (dark ? " px dark" : " px light"));
            const auto image = screenText(kListing, size, dark, corvane::test::dejaVuSansMono());
            EXPECT_THAT(lineTexts(recognizer.recognize(image.png, english(), {})), ElementsAreArray(expected));
        }
    }
}

// Prose in a 20 px serif as a browser shows it, drawn and decoded.
struct ProsePage {
    corvane::test::ScreenTextImage image;
    PixPtr page;
};

ProsePage serifProse(const std::vector<std::string>& prose) {
    corvane::test::ScreenTextStyle style;
    style.font = corvane::test::liberationSerif();
    style.pixelSize = 20;
    style.lineSpacing = 1.3;
    auto image = corvane::test::renderScreenText(prose, style);
    // Decoded before the image is moved into the result below. A failed decoding leaves the page
    // null, which the callers check before they use it.
    PixPtr page(pixReadMem(image.png.data(), image.png.size()));
    return {std::move(image), std::move(page)};
}

// Prose whose first and last lines the capture's edge cuts through, at a share of their
// height: the pieces of glyphs left are no words, and the lines between read as they do
// uncut.
TEST(TesseractRecognizer, LeavesOutLinesTheCapturesEdgeCutsAndReadsTheWholeOnes) {
    const std::vector<std::string> prose{
        "Users overshoot the text they mean to capture.",
        "The quick brown fox jumps over the lazy dog.",
        "Settings saved. Restart the application to apply changes.",
        "A reader must never make up words it cannot see.",
    };
    const auto [image, page] = serifProse(prose);
    ASSERT_TRUE(page);
    TesseractRecognizer recognizer;
    for (const double cut : {0.3, 0.5, 0.7}) {
        SCOPED_TRACE(std::to_string(cut) + " of the line's height");
        const auto& first = image.lineBoxes.front();
        const auto& last = image.lineBoxes.back();
        // Cut `cut` of the first line off from the top, and keep `cut` of the last one.
        const int top = first.top + static_cast<int>(cut * (first.bottom - first.top));
        const int bottom = last.top + static_cast<int>(cut * (last.bottom - last.top));
        BOX* area = boxCreate(0, top, image.width, bottom - top);
        // Clipping makes a new image, so the box can be freed at once and the whole page serves
        // the next round.
        PixPtr cropped(pixClipRectangle(page.get(), area, nullptr));
        boxDestroy(&area);
        ASSERT_TRUE(cropped);
        const auto lines = lineTexts(recognizer.recognize(corvane::test::encodePix(cropped.get()), english(), {}));
        // A line cut no further than its capitals' tops may still read as it is.
        if (!lines.empty() && lines.front() == prose[0]) {
            // Only the first line gets this leeway. The last one is left out in both branches,
            // even when 0.7 of its height is still there.
            EXPECT_THAT(lines, ElementsAreArray({prose[0], prose[1], prose[2]}));
        } else {
            EXPECT_THAT(lines, ElementsAreArray({prose[1], prose[2]}));
        }
    }
}

// The rows of `page` (dark text on light) between `top` and `bottom` that hold ink.
std::pair<int, int> inkRows(PIX& page, int top, int bottom) {
    // Rows are counted inside the clipped band, and `top` brings them back to the page at the end.
    // With `top` at 10 and ink in band rows 3 to 14 the result is {13, 25}: the second number is
    // one past the last row. The band must hold ink; in a blank one both markers stay at -1 and
    // the result describes no ink.
    BOX* area = boxCreate(0, top, static_cast<l_int32>(pixGetWidth(&page)), bottom - top);
    PixPtr band(pixClipRectangle(&page, area, nullptr));
    boxDestroy(&area);
    PixPtr grey(pixConvertTo8(band.get(), 0));
    // Pixels darker than 128 become set bits, so counting set bits per row counts ink. This is why
    // the page has to be dark on light.
    PixPtr binary(pixThresholdToBinary(grey.get(), 128));
    NUMA* rows = pixCountPixelsByRow(binary.get(), nullptr);
    int first = -1, last = -1;
    for (int row = 0; row < numaGetCount(rows); ++row) {
        l_int32 ink = 0;
        numaGetIValue(rows, row, &ink);
        if (ink == 0) continue;
        if (first < 0) first = row;
        last = row;
    }
    numaDestroy(&rows);
    return {top + first, top + last + 1};
}

// `page` cut to the rows from `top` to `bottom`, with `desktop` pixels of a dark desktop
// beside it on the right where the drag went past the window's edge.
std::vector<std::uint8_t> dragged(PIX& page, int top, int bottom, int desktop) {
    const auto width = static_cast<l_int32>(pixGetWidth(&page));
    BOX* area = boxCreate(0, top, width, bottom - top);
    PixPtr cropped(pixClipRectangle(&page, area, nullptr));
    boxDestroy(&area);
    // The border colour below is a 32-bit value with red, green and blue in its upper bytes, so
    // the page needs the same depth for it to come out as dark grey.
    PixPtr colour(pixConvertTo32(cropped.get()));
    // The four widths are left, right, top and bottom, so only the right side grows. With
    // `desktop` at 0 nothing is added and the result is the plain cut.
    PixPtr wider(pixAddBorderGeneral(colour.get(), 0, desktop, 0, 0, 0x20202000));
    return corvane::test::encodePix(wider.get());
}

// Prose whose first or last line the capture's edge cuts through, where the drag went past
// the window onto the dark desktop beside it: the desktop's edge runs from the top of the
// capture to its bottom, and the cut line is still left out.
TEST(TesseractRecognizer, LeavesOutACutLineAlsoWhereTheDragWentPastTheWindow) {
    const std::vector<std::string> prose{
        "The committee will meet again on Thursday morning",
        "to review the budget and the plans for the new library.",
        "Members who cannot attend should send their notes",
        "to the secretary before the end of Wednesday.",
    };
    const auto [image, page] = serifProse(prose);
    ASSERT_TRUE(page);
    TesseractRecognizer recognizer;
    const auto& first = image.lineBoxes.front();
    const auto& last = image.lineBoxes.back();
    for (const double cut : {0.5, 0.7}) {
        SCOPED_TRACE(std::to_string(cut) + " of the line cut off");
        const int top = first.top + static_cast<int>(cut * (first.bottom - first.top));
        // Each capture is cut at one end only, so the line at the other end is whole and has to be
        // read.
        const auto topCut = dragged(*page, top, image.height, 40);
        EXPECT_THAT(lineTexts(recognizer.recognize(topCut, english(), {})),
                    ElementsAreArray({prose[1], prose[2], prose[3]}))
            << "top cut";
        const int bottom = last.bottom - static_cast<int>(cut * (last.bottom - last.top));
        const auto bottomCut = dragged(*page, 0, bottom, 40);
        EXPECT_THAT(lineTexts(recognizer.recognize(bottomCut, english(), {})),
                    ElementsAreArray({prose[0], prose[1], prose[2]}))
            << "bottom cut";
    }
}

// A capture whose top edge just touches a whole line's tallest glyphs: that line is read
// with the others, though it has no descenders and stands shorter than the lines that do.
TEST(TesseractRecognizer, ReadsAWholeLineWhoseGlyphsTouchTheCapturesTopEdge) {
    // Leaves out the command, so the line at the edge is "total 366324", which has nothing below
    // its baseline.
    const std::vector<std::string> listing(kListing.begin() + 1, kListing.end());
    std::vector<std::string> expected;
    for (const auto& line : listing) expected.push_back(folded(line));
    const auto image = screenText(listing, 13, false, corvane::test::dejaVuSansMono());
    PixPtr page(pixReadMem(image.png.data(), image.png.size()));
    ASSERT_TRUE(page);
    // The first row with ink, not the top of the line's band: the band leaves room above the
    // glyphs, and a cut there would not touch them. From this row on no glyph loses a pixel.
    const int top = inkRows(*page, image.lineBoxes.front().top, image.lineBoxes.front().bottom).first;
    TesseractRecognizer recognizer;
    // 0 is the plain cut; 40 adds the dark strip, whose own edge also touches the top of the
    // capture and must not make the whole line look cut.
    for (const int desktop : {0, 40}) {
        SCOPED_TRACE("desktop " + std::to_string(desktop));
        EXPECT_THAT(lineTexts(recognizer.recognize(dragged(*page, top, image.height, desktop), english(), {})),
                    ElementsAreArray(expected));
    }
}

// A straight single quote opening a string in code stands upright, as the model's "‘"
// does not.
TEST(TesseractRecognizer, ReadsAStraightSingleQuoteOpeningAStringAsStraight) {
    // The indentation is drawn but not expected back, as a line's text starts at its first word.
    const std::vector<std::string> code{
        "function greet(name) {",
        "    const text = 'Hello, ' + name;",
        "    return text;",
    };
    TesseractRecognizer recognizer;
    for (int size : {15, 16}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (dark ? " px dark" : " px light"));
            const auto image = screenText(code, size, dark, corvane::test::dejaVuSansMono());
            EXPECT_THAT(lineTexts(recognizer.recognize(image.png, english(), {})),
                        ElementsAreArray({"function greet(name) {", "const text = 'Hello, ' + name;", "return text;"}));
        }
    }
}

// A block closed by a bracket alone on its line: the layout leaves the narrow glyph out,
// between blocks or under the last one.
TEST(TesseractRecognizer, KeepsTheLoneClosingBracketsOfACodeBlock) {
    const std::vector<std::string> code{
        "function greet(name) {",
        "    return name;",
        "}",
        "",
        "function leave(name) {",
        "    return name;",
        "}",
    };
    // The empty line of the code has no entry here: it only puts a gap between the two blocks, so
    // that one bracket stands between blocks and the other under the last.
    const std::vector<std::string> expected{"function greet(name) {", "return name;", "}",
                                            "function leave(name) {", "return name;", "}"};
    TesseractRecognizer recognizer;
    for (int size : {13, 15, 18}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (dark ? " px dark" : " px light"));
            const auto image = screenText(code, size, dark, corvane::test::dejaVuSansMono());
            EXPECT_THAT(lineTexts(recognizer.recognize(image.png, english(), {})), ElementsAreArray(expected));
        }
    }
}

TEST(TesseractRecognizer, EveryModelLevelAndDeviceReadsTheSameLines) {
    TesseractRecognizer recognizer;
    // All cases read this one image, so a difference in the text can only come from the
    // configuration.
    const auto image = screenText(kScreenLines, 13, false);
    struct Case {
        const char* name;
        std::function<void(RecognitionConfiguration&)> change;
    };
    const std::vector<Case> cases{
        {"revision 3 accurate", [](RecognitionConfiguration&) {}},
        {"revision 3 fast", [](RecognitionConfiguration& c) { c.level = RecognitionLevel::fast; }},
        {"revision 2 accurate", [](RecognitionConfiguration& c) { c.revision = 2; }},
        {"revision 2 fast",
         [](RecognitionConfiguration& c) {
             c.revision = 2;
             c.level = RecognitionLevel::fast;
         }},
        {"stages pinned to the CPU",
         [](RecognitionConfiguration& c) {
             c.computeDevices = {{ComputeStage::main, ComputeDevice::cpu()},
                                 {ComputeStage::postProcessing, ComputeDevice::cpu()}};
         }},
        {"CPU only", [](RecognitionConfiguration& c) { c.usesCPUOnly = true; }},
        {"no language correction", [](RecognitionConfiguration& c) { c.usesLanguageCorrection = false; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Starts afresh for each case, or the settings of one would carry over into the next and
        // change which engine it needs.
        auto configuration = english();
        change(configuration);
        EXPECT_THAT(lineTexts(recognizer.recognize(image.png, configuration, {})), ElementsAreArray(kScreenLines));
    }
    // Three engines for the seven readings: with the word lists, without them, and one
    // laid out for the portable kernels.
    EXPECT_EQ(recognizer.engineLoadCount(), 3U);
}

TEST(TesseractRecognizer, TheSettingsFollowRevisionLevelAndDevices) {
    // The settings are worked out from the configuration alone, so this test can check the choices
    // without reading an image.
    const TesseractRecognizer recognizer;
    auto configuration = english();
    // The empty word is there to be dropped: only "Corvane" may reach the engine's word list.
    configuration.customWords = {"Corvane", ""};
    auto accurate = recognizer.readingSettings(configuration);
    EXPECT_EQ(accurate.pageSegmentation, tesseract::PSM_AUTO);
    EXPECT_EQ(accurate.engine.kernels, DotProductKernels::best);
    EXPECT_TRUE(accurate.engine.dictionaries);
    EXPECT_EQ(accurate.engine.userWords, std::vector<std::string>{"Corvane"});
    EXPECT_DOUBLE_EQ(accurate.preparation.targetGlyphHeight, 16);

    // Changes the same configuration further, so the custom words set above are still in it for
    // the last check.
    configuration.revision = 2;
    configuration.level = RecognitionLevel::fast;
    configuration.computeDevices = {{ComputeStage::main, ComputeDevice::cpu()}};
    auto fast = recognizer.readingSettings(configuration);
    EXPECT_EQ(fast.pageSegmentation, tesseract::PSM_SPARSE_TEXT);
    // Pinning the main stage alone is enough to select the portable kernels; the post-processing
    // stage is not mentioned here.
    EXPECT_EQ(fast.engine.kernels, DotProductKernels::generic);
    EXPECT_FALSE(fast.engine.dictionaries);
    EXPECT_FALSE(fast.retriesInvertedLines);
    EXPECT_LT(fast.preparation.targetGlyphHeight, accurate.preparation.targetGlyphHeight);

    // Turning language correction off withholds the custom words from the engine, though the
    // configuration still lists them.
    configuration.usesLanguageCorrection = false;
    EXPECT_TRUE(recognizer.readingSettings(configuration).engine.userWords.empty());
}

TEST(TesseractRecognizer, OffersRevisionsTwoAndThreeTheInstalledLanguagesAndTheCPUAlone) {
    const TesseractRecognizer recognizer;
    EXPECT_EQ(recognizer.supportedRevisions(), (std::vector<int>{2, 3}));
    EXPECT_EQ(recognizer.defaultRevision(), 3);

    std::vector<std::string> installed;
    // The expected list is read from the same folder the recognizer uses by default, so the test
    // does not depend on which models are installed beyond English.
    for (const auto& language : installedLanguages(tessdataFolder())) installed.push_back(language.identifier);
    // Stops on an empty list, since taking its front would be undefined.
    ASSERT_FALSE(installed.empty());
    EXPECT_EQ(installed.front(), "en-US");
    for (int revision : {2, 3}) {
        auto configuration = english();
        configuration.revision = revision;
        EXPECT_EQ(recognizer.supportedLanguages(configuration), installed);
        const ComputeStageDevices cpuOnly{{ComputeStage::main, {ComputeDevice::cpu()}},
                                          {ComputeStage::postProcessing, {ComputeDevice::cpu()}}};
        EXPECT_EQ(recognizer.supportedComputeStageDevices(configuration), cpuOnly);
    }
    // An unsupported revision makes both queries throw; an empty list would look like a supported
    // revision without languages.
    auto revision1 = english();
    revision1.revision = 1;
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer.supportedLanguages(revision1); }), VNErrorUnsupportedRevision);
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer.supportedComputeStageDevices(revision1); }),
              VNErrorUnsupportedRevision);
}

TEST(TesseractRecognizer, RefusesWhatItCannotDoBeforeLoadingAnything) {
    // Held by a shared pointer because the two requests further down are given the recognizer as
    // well.
    auto recognizer = std::make_shared<TesseractRecognizer>();
    const auto image = screenText(kScreenLines, 13, false);
    auto corrupt = image.png;
    // Half the bytes leave the PNG header readable and the pixel data cut short, so the image
    // fails in decoding, not at a first look.
    corrupt.resize(corrupt.size() / 2);

    struct Case {
        const char* name;
        std::function<void(RecognitionConfiguration&)> change;
        std::vector<std::uint8_t> data;
        VNErrorCode expected;
    };
    const std::vector<Case> cases{
        {"corrupt PNG", [](RecognitionConfiguration&) {}, corrupt, VNErrorInvalidImage},
        {"revision 1", [](RecognitionConfiguration& c) { c.revision = 1; }, image.png, VNErrorUnsupportedRevision},
        {"GPU",
         [](RecognitionConfiguration& c) {
             c.computeDevices = {{ComputeStage::main, ComputeDevice::gpu()}};
         },
         image.png, VNErrorUnsupportedComputeDevice},
        {"no model for the languages",
         [](RecognitionConfiguration& c) {
             c.languages = {"nl-NL", "sv-SE"};
         },
         image.png, VNErrorInvalidArgument},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto configuration = english();
        testCase.change(configuration);
        const auto& data = testCase.data;
        // Each case runs twice, straight through the recognizer and through performRecognition,
        // and both ways must report the same code.
        EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer->recognize(data, configuration, {}); }),
                  testCase.expected);
        EXPECT_EQ(thrownCode(VNErrorDomain, [&] { performRecognition(*recognizer, data, configuration, {}); }),
                  testCase.expected);
    }
    // After eight refused readings nothing has been loaded: the image, the revision, the device
    // and the languages are all checked before an engine is taken.
    EXPECT_EQ(recognizer->engineLoadCount(), 0U);

    // The older request reports the Foundation form, the newer one its typed error.
    VNRecognizeTextRequest legacy(recognizer);
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { VNImageRequestHandler(corrupt).perform(legacy); }), VNErrorInvalidImage);
    try {
        RecognizeTextRequest(recognizer).perform(corrupt);
        // Reached only if the request returned. An exception of another type passes the handler
        // below and fails the test too.
        ADD_FAILURE() << "no error";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.errorCase(), VisionError::Case::invalidImage);
    }
}

// libpng's complaint about a capture cut short reaches the log, not the terminal.
TEST(TesseractRecognizer, ACaptureCutShortIsRefusedWithoutAWordOnStandardError) {
    TesseractRecognizer recognizer;
    auto cut = screenText(kScreenLines, 13, false).png;
    cut.resize(cut.size() / 2);
    const LogCapture log;
    StandardErrorCapture standardError;
    ASSERT_TRUE(standardError.active());
    // The code is kept for later, so that the captured text can be taken straight after the
    // reading and before the checks.
    const auto code = thrownCode(VNErrorDomain, [&] { recognizer.recognize(cut, english(), {}); });
    const std::string written = standardError.text();
    EXPECT_EQ(code, VNErrorInvalidImage);
    EXPECT_EQ(written, "");
    const auto entries = log.entries();
    // Looks for an entry with text left after redaction, since an empty one would tell a reader of
    // the log nothing.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const LogEntry& entry) {
        return entry.category == "ImageDecoding" && !entry.redacted().empty();
    }));
}

TEST(TesseractRecognizer, BothRequestsReadThroughItAndShareTheLoadedEngine) {
    auto recognizer = std::make_shared<TesseractRecognizer>();
    const auto image = screenText(kScreenLines, 13, true);

    VNRecognizeTextRequest legacy(recognizer);
    // The request was given no revision, so it starts at the one the recognizer names as its
    // default.
    EXPECT_EQ(legacy.revision, 3);
    VNImageRequestHandler(image.png).perform(legacy);
    ASSERT_TRUE(legacy.results().has_value());
    EXPECT_THAT(lineTexts(*legacy.results()), ElementsAreArray(kScreenLines));

    RecognizeTextRequest modern(recognizer);
    // A bare "en" without a region must lead to the same English model, or the load count below
    // would go up.
    modern.recognitionLanguages = {Language("en")};
    EXPECT_THAT(lineTexts(modern.perform(image.png)), ElementsAreArray(kScreenLines));

    EXPECT_EQ(recognizer->engineLoadCount(), 1U);
}

TEST(TesseractRecognizer, StoppingTheNewerRequestMidReadingCancelsIt) {
    // The stop source and the counters are declared before the recognizer, because its callback
    // refers to them and must not outlive them.
    std::stop_source stop;
    std::atomic<int> progressCalls = 0;
    std::atomic<int> callsAfterStop = 0;
    // The callback asks for the stop itself, from inside its third call. That places the stop in
    // the middle of a reading without relying on timing or a second thread.
    auto recognizer = std::make_shared<TesseractRecognizer>(TesseractRecognizer::Options{{}, {}, [&](int) {
                                                                                             // Tested before the count goes up, so the third
                                                                                             // call, which requests the stop, is not taken for a
                                                                                             // call after it.
                                                                                             if (stop.stop_requested())
                                                                                                 ++callsAfterStop;
                                                                                             if (++progressCalls == 3)
                                                                                                 stop.request_stop();
                                                                                         }});
    std::vector<std::string> many;
    // Twelve lines, so that plenty of words are left to read when the stop comes.
    for (int line = 0; line < 6; ++line) many.insert(many.end(), kScreenLines.begin(), kScreenLines.end());
    const auto image = screenText(many, 13, false);

    RecognizeTextRequest request(recognizer);
    EXPECT_THROW(request.perform(image.png, stop.get_token()), CancellationError);
    // Calls after the stop are in both counters: with one late call the total is 4, which is 3
    // plus 1. A total below 3 would mean the reading ended before the stop was requested.
    EXPECT_EQ(progressCalls.load(), 3 + callsAfterStop.load());
    EXPECT_LE(callsAfterStop.load(), 1);  // it stopped at the next word

    // The engine went back to the pool unharmed.
    progressCalls = 100;
    // The counter now starts at 100, so the callback goes on from 101 and does not meet 3 again.
    // No stop token is passed either, so this reading runs to its end.
    EXPECT_THAT(lineTexts(request.perform(screenText(kScreenLines, 13, false).png)), ElementsAreArray(kScreenLines));
    // Still one load: the cancelled reading's engine was used again, not thrown away and replaced.
    EXPECT_EQ(recognizer->engineLoadCount(), 1U);

    // Stopped before it starts: nothing is loaded or read.
    auto fresh = std::make_shared<TesseractRecognizer>();
    // A stop source stays stopped once asked, so the token from the first part serves here as one
    // that was stopped beforehand.
    EXPECT_THROW(RecognizeTextRequest(fresh).perform(image.png, stop.get_token()), CancellationError);
    EXPECT_EQ(fresh->engineLoadCount(), 0U);
}

TEST(TesseractRecognizer, ReadingsOnSeveralThreadsWithEitherKernelsAllSucceed) {
    // The pool is made outside the recognizer so that its load and idle counts can be read after
    // the threads are done.
    auto pool = makeEnginePool();
    TesseractRecognizer recognizer(TesseractRecognizer::Options{{}, pool, {}});
    const std::vector<std::string> line{kScreenLines.front()};
    const auto image = screenText(line, 13, false);
    std::atomic<int> correct = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // The thread's number is captured by value because the loop goes on changing it.
        // Everything else is shared by reference, which holds because the threads are joined
        // before those objects go away.
        threads.emplace_back([&, thread] {
            auto configuration = english();
            // Threads 0 and 2 ask for the CPU only, 1 and 3 do not, so engines of both kinds are
            // in use at the same time.
            configuration.usesCPUOnly = thread % 2 == 0;
            for (int round = 0; round < 2; ++round) {
                // Threads count their successes and the main thread does the checking. Four
                // threads with two rounds each give the 8 expected below.
                if (lineTexts(recognizer.recognize(image.png, configuration, {})) == line) ++correct;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(correct.load(), 8);
    // A thread needs one engine at a time, and its second round must find one idle, so four is the
    // ceiling. The count is lower when threads happen to take turns.
    EXPECT_LE(pool->loadCount(), 4U);
    EXPECT_LE(pool->idleCount(), EnginePool::kDefaultCapacity);
}

TEST(TesseractRecognizer, CustomWordsLeaveNoFileBehind) {
    TemporaryFolder temporary;
    // Set before the recognizer exists, so that temporary files placed by this variable would land
    // in the watched folder.
    const ScopedEnvironment tmpdir("TMPDIR", temporary.path().string());
    TesseractRecognizer recognizer;
    auto configuration = english();
    configuration.customWords = {"Corvane", "Tesseract"};
    const auto image = screenText({"Corvane reads text with Tesseract."}, 13, false);
    EXPECT_THAT(lineTexts(recognizer.recognize(image.png, configuration, {})),
                ElementsAreArray({"Corvane reads text with Tesseract."}));
    // Checked while the recognizer is still alive: the files must be gone once the reading is
    // done, not only when the engine is destroyed.
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

TEST(TesseractRecognizer, ModelsComeFromTheBuildsFolderNeverFromTheEnvironment) {
    TemporaryFolder decoy;
    // The decoy has the name of the English model but cannot be loaded, so a recognizer that
    // followed the variable would fail instead of quietly reading well.
    writeFile(decoy / "eng.traineddata", "not a model");
    const ScopedEnvironment prefix("TESSDATA_PREFIX", decoy.path().string());
    TesseractRecognizer recognizer;
    const auto image = screenText(kScreenLines, 16, false);
    EXPECT_THAT(lineTexts(recognizer.recognize(image.png, english(), {})), ElementsAreArray(kScreenLines));
}

TEST(TesseractRecognizer, AModelThatCannotBeLoadedIsAnInvalidModelError) {
    TemporaryFolder tessdata;
    writeFile(tessdata / "eng.traineddata", "not a model");
    TesseractRecognizer recognizer(TesseractRecognizer::Options{tessdata.path(), {}, {}});
    // The language is offered because a file with the right name is there. Its content is not
    // looked at until a reading needs the engine, and there the error appears.
    EXPECT_EQ(recognizer.supportedLanguages(english()), std::vector<std::string>{"en-US"});
    const auto image = screenText(kScreenLines, 13, false);
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer.recognize(image.png, english(), {}); }), VNErrorInvalidModel);
    // A failed load is not counted, so the count stands for engines that really became usable.
    EXPECT_EQ(recognizer.engineLoadCount(), 0U);

    TemporaryFolder empty;
    // With no models at all the language list is empty and no error is raised, while a reading
    // reports an invalid model. Asking for a language that is missing among installed models is an
    // invalid argument instead, as the refusals above show.
    TesseractRecognizer withoutModels(TesseractRecognizer::Options{empty.path(), {}, {}});
    EXPECT_TRUE(withoutModels.supportedLanguages(english()).empty());
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { withoutModels.recognize(image.png, english(), {}); }),
              VNErrorInvalidModel);
}

}  // namespace
}  // namespace platform::vision
