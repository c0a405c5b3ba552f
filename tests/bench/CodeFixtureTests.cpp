/*
 * Tests the drawn code images and the catalogue that lists them. A fixture describes a page of
 * text and codes, drawCodeFixture() turns it into a PNG with its expected payloads, and the tests
 * decode that PNG to check size, colour and error correction level. The last test runs our own
 * detector over the whole catalogue.
 */
#include "bench/CodeFixture.h"
#include "bench/CodeFixtureCatalogue.h"
#include "bench/PayloadMatching.h"
#include "bench/SplitText.h"
#include "platform/vision/zxing/ZXingBarcodeDetector.h"

// Must stand before the ZXing header to have an effect there. The level test compares ecLevel()
// with a std::string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

namespace corvane::bench {
namespace {

using ::testing::ElementsAre;

// pixDestroy() takes the address of the pointer and sets it to null. Here that is the parameter, a
// copy, which is enough because the unique_ptr is done with its own.
struct PixDeleter {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using Pix = std::unique_ptr<PIX, PixDeleter>;

// Throws on a PNG that cannot be decoded, so callers can use the result without a null check. The
// caller owns the image.
Pix decoded(const CodeImage& image) {
    Pix pix(pixReadMem(image.png.data(), image.png.size()));
    if (!pix) throw std::runtime_error("cannot decode " + image.name);
    return pix;
}

// Compares whole words between hyphens: "qr-dark" has the word "dark", but a name with "darker"
// would not.
bool hasWord(const std::string& name, const std::string& word) {
    const auto words = splitText(name, '-');
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The image's grey levels as ZXing reads them, one byte a pixel.
std::vector<std::uint8_t> greyRows(PIX* image) {
    // The 0 asks for no colour map, so the pixel values are the grey levels themselves.
    const Pix grey(pixConvertTo8(image, 0));
    if (!grey) throw std::runtime_error("cannot convert to grey");
    std::vector<std::uint8_t> rows;
    // Goes row by row from the top with no padding at the row ends, which gives width x height
    // bytes. ZXing is told only the width and height, so it counts on this layout.
    for (l_int32 y = 0; y < pixGetHeight(grey.get()); ++y) {
        for (l_int32 x = 0; x < pixGetWidth(grey.get()); ++x) {
            l_uint32 value = 0;
            pixGetPixel(grey.get(), x, y, &value);
            rows.push_back(static_cast<std::uint8_t>(value));
        }
    }
    return rows;
}

TEST(CodeFixtureCatalogue, NamesTellThemeAndScalingAndEveryKindIsCovered) {
    const auto fixtures = codeFixtures();
    std::set<std::string> names;
    std::set<std::pair<Symbology, Theme>> kinds;
    std::set<QrLevel> levels;
    std::set<double> scales;
    bool besideText = false, twoCodes = false, turned = false, twoPixelQr = false;
    for (const auto& fixture : fixtures) {
        EXPECT_TRUE(names.insert(fixture.name).second) << "name used twice: " << fixture.name;
        // The comparison works both ways: a dark fixture must say so in its name, and no light one
        // may. The same holds for scaling below.
        EXPECT_EQ(hasWord(fixture.name, "dark"), fixture.theme == Theme::dark) << fixture.name;
        EXPECT_EQ(hasWord(fixture.name, "scaled"), fixture.scale != 1) << fixture.name;
        // mustReadEveryPayload() sees only the name, so the second target picks the right images
        // only as long as names and properties agree.
        EXPECT_EQ(mustReadEveryPayload(fixture.name), fixture.theme == Theme::dark || fixture.scale != 1);
        for (const auto& code : fixture.codes) {
            kinds.emplace(code.symbology, fixture.theme);
            // Levels are gathered from QR codes alone, as the other symbologies must not help to
            // cover them.
            if (code.symbology == Symbology::qrCode) levels.insert(code.level);
            twoPixelQr = twoPixelQr || (code.symbology == Symbology::qrCode && code.moduleSize == 2);
        }
        scales.insert(fixture.scale);
        besideText = besideText || (!fixture.text.empty() && !fixture.codes.empty());
        twoCodes = twoCodes || fixture.codes.size() == 2;
        turned = turned || fixture.angle != 0;
    }
    for (const auto symbology : {Symbology::qrCode, Symbology::dataMatrix, Symbology::code128, Symbology::ean13}) {
        EXPECT_TRUE(kinds.count({symbology, Theme::light})) << static_cast<int>(symbology);
        EXPECT_TRUE(kinds.count({symbology, Theme::dark})) << static_cast<int>(symbology);
    }
    EXPECT_TRUE(levels.count(QrLevel::low) && levels.count(QrLevel::medium) && levels.count(QrLevel::quartile) &&
                levels.count(QrLevel::high));
    // Looking up a double by equality works here because 1.25 and 1.5 have exact binary forms.
    EXPECT_TRUE(scales.count(1.25) && scales.count(1.5));
    EXPECT_TRUE(besideText && twoCodes && turned && twoPixelQr);
}

// The writer's level numbers give the level the fixture's name claims.
TEST(CodeFixture, QrLevelsAreTheOnesAsked) {
    const std::vector<std::pair<QrLevel, std::string>> levels{
        {QrLevel::low, "L"}, {QrLevel::medium, "M"}, {QrLevel::quartile, "Q"}, {QrLevel::high, "H"}};
    for (const auto& [level, letter] : levels) {
        const Pix page = decoded(drawCodeFixture({"qr", Theme::light, {}, {{Symbology::qrCode, "level", 4, level}}}));
        // ZXing's image view refers to these bytes without copying them, so they must outlive the
        // call.
        const auto rows = greyRows(page.get());
        const auto result = ZXing::ReadBarcode(
            {rows.data(), pixGetWidth(page.get()), pixGetHeight(page.get()), ZXing::ImageFormat::Lum});
        ASSERT_TRUE(result.isValid()) << letter;
        EXPECT_EQ(result.ecLevel(), letter);
    }
}

TEST(CodeFixture, DrawsThemesTurnsAndScalesThePage) {
    const std::vector<CodeSymbol> codes{{Symbology::qrCode, "one", 2, QrLevel::medium},
                                        {Symbology::code128, "two", 2, QrLevel::none}};
    // The scaled and turned pages below use the same text and codes, so this page's size is the
    // measure for theirs.
    const auto plain = drawCodeFixture({"plain", Theme::light, {"Some text"}, codes});
    EXPECT_EQ(plain.name, "plain");
    EXPECT_THAT(plain.expectedPayloads, ElementsAre("one", "two"));
    EXPECT_TRUE(plain.file.empty());
    const Pix page = decoded(plain);
    const auto width = static_cast<double>(pixGetWidth(page.get()));
    const auto height = static_cast<double>(pixGetHeight(page.get()));

    const Pix larger = decoded(drawCodeFixture({"scaled", Theme::light, {"Some text"}, codes, 0, 1.25}));
    // Scaling can end between two pixels: a width of 301 would become 376.25. Hence the tolerance
    // of one pixel.
    EXPECT_NEAR(pixGetWidth(larger.get()), width * 1.25, 1);
    EXPECT_NEAR(pixGetHeight(larger.get()), height * 1.25, 1);

    // The last two values fix the page size, which otherwise follows from the content.
    const Pix screen = decoded(drawCodeFixture({"screen", Theme::light, {}, codes, 0, 1, 1280, 800}));
    EXPECT_EQ(pixGetWidth(screen.get()), 1280);
    EXPECT_EQ(pixGetHeight(screen.get()), 800);

    const Pix turned = decoded(drawCodeFixture({"turned", Theme::light, {"Some text"}, codes, 30, 1}));
    // A page turned by 30 degrees needs a larger upright rectangle to hold its corners.
    EXPECT_GT(pixGetWidth(turned.get()), width);
    EXPECT_GT(pixGetHeight(turned.get()), height);

    const Pix dark = decoded(drawCodeFixture({"dark", Theme::dark, {}, codes}));
    l_int32 red = 0, green = 0, blue = 0;
    // Samples a point near the top left corner, where the page's ground is expected rather than a
    // code.
    pixGetRGBPixel(dark.get(), 2, 2, &red, &green, &blue);
    EXPECT_EQ(red, 0x1e);
}

// The benchmark's target, held on every fixture: our detector reads every payload, and
// nothing else.
TEST(CodeFixtureCatalogue, OurDetectorReadsEveryFixtureExactly) {
    // One detector serves all the fixtures, so a reading must not depend on the images before it.
    platform::vision::ZXingBarcodeDetector detector;
    for (const auto& fixture : codeFixtures()) {
        const auto image = drawCodeFixture(fixture);
        std::vector<std::optional<std::string>> found;
        for (const auto& observation : detector.detectBarcodes(image.png)) {
            // A code without a text payload is kept as an empty entry, so it still counts as
            // found.
            found.push_back(observation.payloadStringValue);
        }
        const auto tally = tallyPayloads(image.expectedPayloads, found);
        // Two checks are needed. This one fails if a payload is missed, the next if there is
        // something extra: with 2 expected and 3 found, 2 of them right, only the second fails.
        EXPECT_EQ(tally.right, tally.expected) << fixture.name;
        EXPECT_EQ(tally.found, tally.expected) << fixture.name;
    }
}

}  // namespace
}  // namespace corvane::bench
