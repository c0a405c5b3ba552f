/*
 * Checks the reading of codes through zbarimg on two levels. A table hands fixed output text to
 * parseZbarOutput, so the rules for cutting it into symbols are checked without starting a
 * process. The second test draws codes, writes them as files to a temporary folder and lets
 * readWithZbarimg run on each, so it needs the program to be installed.
 */
#include "bench/CodeFixture.h"
#include "bench/ZbarCommand.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::bench {
namespace {

using ::testing::ElementsAre;

TEST(ZbarCommand, ParsesThePlainOutput) {
    struct Row {
        const char* what;
        std::string output;
        std::vector<ZbarSymbol> symbols;
    };
    // Only the first colon of a symbol's line parts type from payload: QR-Code:WIFI:T:WPA;S:Lab;;
    // gives the payload WIFI:T:WPA;S:Lab;; whole. A colon alone starts no symbol either, so "Note:
    // line two" continues the payload above it. The break that ends a symbol is not part of its
    // payload.
    const std::vector<Row> rows{
        {"nothing found", "", {}},
        {"one code", "QR-Code:https://example.org\n", {{"QR-Code", "https://example.org"}}},
        {"the last line without its break", "EAN-13:4006381333931", {{"EAN-13", "4006381333931"}}},
        {"two codes",
         "QR-Code:first\nCODE-128:CVN-2024-000173\n",
         {{"QR-Code", "first"}, {"CODE-128", "CVN-2024-000173"}}},
        {"a colon inside the payload", "QR-Code:WIFI:T:WPA;S:Lab;;\n", {{"QR-Code", "WIFI:T:WPA;S:Lab;;"}}},
        {"a payload over several lines",
         "QR-Code:line one\nNote: line two\n\nline four\nEAN-8:96385074\n",
         {{"QR-Code", "line one\nNote: line two\n\nline four"}, {"EAN-8", "96385074"}}},
        {"an empty payload", "QR-Code:\n", {{"QR-Code", ""}}},
        {"text before the first code", "stray\nQR-Code:x\n", {{"QR-Code", "x"}}},
        {"UTF-8 passes through", "QR-Code:Gr\xC3\xBC\xC3\x9F" "e\n", {{"QR-Code", "Gr\xC3\xBC\xC3\x9F" "e"}}},
    };
    for (const auto& row : rows) EXPECT_EQ(parseZbarOutput(row.output), row.symbols) << row.what;
}

// The real program on real files: a code, an image without one (its exit status 4) and a
// file that is no image.
TEST(ZbarCommand, ReadsFilesWithTheInstalledProgram) {
    corvane::test::TemporaryFolder folder;
    const std::vector<CodeSymbol> codes{{Symbology::qrCode, "https://example.org/zbar", 3, QrLevel::medium},
                                        {Symbology::ean13, "4006381333931", 2, QrLevel::none}};
    const CodeFixture fixture{"two", Theme::light, {}, codes};
    const auto image = drawCodeFixture(fixture);
    corvane::test::writeFile(folder / "two.png", std::string(image.png.begin(), image.png.end()));
    const auto blank = corvane::test::plainImage(120, 80, 0xffffff);
    corvane::test::writeFile(folder / "blank.png", std::string(blank.begin(), blank.end()));
    corvane::test::writeFile(folder / "text.png", "not an image");

    const auto reading = readWithZbarimg(folder / "two.png");
    // The order in which the program reports the two codes is left open.
    EXPECT_THAT(reading.symbols, ::testing::UnorderedElementsAre(ZbarSymbol{"QR-Code", "https://example.org/zbar"},
                                                              ZbarSymbol{"EAN-13", "4006381333931"}));
    EXPECT_GT(reading.milliseconds, 0);
    // Finding no code is an ordinary, empty result, while a file that cannot be read as an image
    // throws.
    EXPECT_THAT(readWithZbarimg(folder / "blank.png").symbols, ElementsAre());
    EXPECT_THROW(readWithZbarimg(folder / "text.png"), std::runtime_error);
    EXPECT_THAT(zbarimgVersion(), ::testing::StartsWith("zbarimg 0."));
}

}  // namespace
}  // namespace corvane::bench
