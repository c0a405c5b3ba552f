/*
 * Builds the fixed list of fixtures for the code benchmark. Small builders turn a payload into a
 * CodeSymbol, the group functions place symbols in a CodeFixture, and codeFixtures joins the
 * groups in a fixed order. The payload constants are shared between groups, so changing one alters
 * fixtures in several of them. Names carry meaning: mustReadEveryPayload looks for the words
 * "dark" and "scaled" in them, so a name has to agree with the theme and factor beside it. The
 * constants are set up at program start, so codeFixtures must not be called from another file's
 * static initialiser.
 */
#include "bench/CodeFixtureCatalogue.h"

namespace corvane::bench {
namespace {

// Callers that leave the level out get medium, as the QR codes of pages() and turnedCodes() do.
CodeSymbol qr(std::string payload, int moduleSize, QrLevel level = QrLevel::medium) {
    return {Symbology::qrCode, std::move(payload), moduleSize, level};
}
// QrLevel::none keeps moduleMatrix from setting an error-correction level, which is a QR setting
// here. The same goes for the two linear builders below.
CodeSymbol dataMatrix(std::string payload, int moduleSize) {
    return {Symbology::dataMatrix, std::move(payload), moduleSize, QrLevel::none};
}
CodeSymbol code128(std::string payload, int moduleSize) {
    return {Symbology::code128, std::move(payload), moduleSize, QrLevel::none};
}
// The payload is all thirteen digits, the last being the check digit. For 4006381333931 the first
// twelve, weighted 1 and 3 in turn, sum to 89, so the last digit must be 1 to reach a multiple of
// ten.
CodeSymbol ean13(std::string payload, int moduleSize) {
    return {Symbology::ean13, std::move(payload), moduleSize, QrLevel::none};
}

// A fixture without text, unturned (0) and unscaled (1). The image size is left to CodeFixture's
// defaults, so a fixture that needs its own size has to be written out in full.
CodeFixture codesAlone(std::string name, std::vector<CodeSymbol> codes, Theme theme = Theme::light) {
    return {std::move(name), theme, {}, std::move(codes), 0, 1};
}

const std::string kLink = "https://example.org/corvane/download?channel=stable&arch=x86_64";
const std::string kWifi = "WIFI:T:WPA;S:Corvane Lab;P:correct horse battery staple;;";
const std::string kMail = "mailto:team@example.org?subject=Screen%20capture";
const std::string kNotes =
    "Meeting notes 2024-05-14: ship the code reader, measure it against zbarimg, and publish the "
    "figures on the issue before Friday.";
// Characters outside ASCII, which come through only because moduleMatrix sets the writer to UTF-8.
const std::string kUnicode = "Grüße aus Köln — 東京 ✓";

const std::vector<std::string> kPageText{
    "Pair your phone with the desktop app:",
    "open the camera and point it at the code,",
    "or type the address shown below it.",
};

const std::vector<std::string> kScreenText{
    "Release checklist",
    "",
    "1. Build the packages for every architecture and sign them.",
    "2. Upload them to the mirror and wait for the index to refresh.",
    "3. Check that the download page lists the new version first.",
    "4. Post the announcement with the link and the checksums.",
    "",
    "Scan the code on the right with a phone to open the download page;",
    "the label below it carries the build number for the support desk.",
    "",
    "Questions go to the release channel, not to the general one.",
};

// Covers the four QR levels at 2 px first, then larger modules and the other symbologies. A name
// repeats the level and module size passed beside it by hand, so edit both together.
std::vector<CodeFixture> singleCodes() {
    return {
        codesAlone("qr-L-2px-light", {qr(kLink, 2, QrLevel::low)}),
        codesAlone("qr-M-2px-light", {qr(kWifi, 2, QrLevel::medium)}),
        codesAlone("qr-Q-2px-light", {qr(kMail, 2, QrLevel::quartile)}),
        codesAlone("qr-H-2px-light", {qr("tel:+33123456789", 2, QrLevel::high)}),
        codesAlone("qr-M-3px-light", {qr(kNotes, 3, QrLevel::medium)}),
        codesAlone("qr-H-4px-light", {qr(kUnicode, 4, QrLevel::high)}),
        codesAlone("qr-L-6px-light", {qr("CORVANE", 6, QrLevel::low)}),
        codesAlone("datamatrix-2px-light", {dataMatrix("CVN-DM-000042", 2)}),
        codesAlone("datamatrix-4px-light", {dataMatrix("https://example.org/dm", 4)}),
        codesAlone("code128-2px-light", {code128("CVN-2024-000173", 2)}),
        codesAlone("code128-3px-light", {code128("Order 58213/B", 3)}),
        // A label zoomed in on a large screen: the library's own downscaled search aborted on it.
        {"code128-6px-light", Theme::light, {}, {code128("Order 58213/B", 6)}, 0, 1, 1280, 720},
        codesAlone("ean13-2px-light", {ean13("4006381333931", 2)}),
        codesAlone("ean13-3px-light", {ean13("9780201379624", 3)}),
    };
}

// Light modules on a dark page: what a dark theme shows when it inverts a code's colours.
std::vector<CodeFixture> invertedCodes() {
    // Four of the six repeat a fixture of singleCodes with the same payload, module size and
    // level, so a difference between the two readings points to the inversion. The Data Matrix
    // differs in module size and the EAN-13 in payload.
    return {
        codesAlone("qr-L-2px-dark", {qr(kLink, 2, QrLevel::low)}, Theme::dark),
        codesAlone("qr-M-3px-dark", {qr(kNotes, 3, QrLevel::medium)}, Theme::dark),
        codesAlone("qr-H-4px-dark", {qr(kUnicode, 4, QrLevel::high)}, Theme::dark),
        codesAlone("datamatrix-3px-dark", {dataMatrix("CVN-DM-000042", 3)}, Theme::dark),
        codesAlone("code128-2px-dark", {code128("CVN-2024-000173", 2)}, Theme::dark),
        codesAlone("ean13-2px-dark", {ean13("5901234123457", 2)}, Theme::dark),
    };
}

// Codes that share the image with text or with a second code. With two codes, both payloads are
// expected, so finding just the first is not a full reading.
std::vector<CodeFixture> pages() {
    return {
        {"text-and-qr-light", Theme::light, kPageText, {qr(kLink, 3)}, 0, 1},
        {"text-and-ean13-dark", Theme::dark, {"Corvane Screen Reader", "Boxed edition, 1 licence", "EUR 19.90"},
         {ean13("4006381333931", 2)}, 0, 1},
        codesAlone("two-qr-light", {qr(kLink, 3), qr(kWifi, 3)}),
        codesAlone("qr-and-code128-light", {qr(kMail, 3), code128("CVN-2024-000173", 2)}),
        codesAlone("qr-and-datamatrix-dark", {qr(kWifi, 3), dataMatrix("https://example.org/dm", 3)}, Theme::dark),
    };
}

// The number before the factor is the angle in degrees and matches the one in the name. The factor
// stays 1, so these names must not hold the word "scaled".
std::vector<CodeFixture> turnedCodes() {
    return {
        {"qr-rotated-15-light", Theme::light, {}, {qr(kLink, 3)}, 15, 1},
        {"qr-rotated-45-light", Theme::light, {}, {qr(kWifi, 4)}, 45, 1},
        {"datamatrix-rotated-30-light", Theme::light, {}, {dataMatrix("CVN-DM-000042", 4)}, 30, 1},
        {"code128-rotated-90-light", Theme::light, {}, {code128("CVN-2024-000173", 2)}, 90, 1},
        {"ean13-rotated-5-light", Theme::light, {}, {ean13("9780201379624", 3)}, 5, 1},
    };
}

// The suffix begins with '-', so that mustReadEveryPayload sees "dark" as a word of its own.
std::string themed(const std::string& name, Theme theme) { return name + (theme == Theme::dark ? "-dark" : "-light"); }

// A display scaling and the piece of name that marks it. The word has to begin with '-':
// "screenshot" + "-scaled-125" + "-dark" splits into screenshot, scaled, 125 and dark, while
// "screenshotscaled" would not be recognised.
struct Scaling {
    double factor;
    std::string word;
};
const std::vector<Scaling> kScalings{{1.25, "-scaled-125"}, {1.5, "-scaled-150"}};

// A 1280 x 800 screen as the application draws it (text, a small QR code, a Code 128
// label), then as a compositor shows it at 125 % and 150 %; and single codes of 2 px
// modules, dense ones included, under the same scaling.
std::vector<CodeFixture> scaledScreens() {
    // Gives 26 fixtures: for each of two themes one unscaled and two scaled screenshots (6), then
    // five small codes at two factors in two themes (20).
    std::vector<CodeFixture> fixtures;
    const std::vector<CodeSymbol> window{qr(kLink, 2), code128("CVN-2024-000173", 2)};
    for (const auto theme : {Theme::light, Theme::dark}) {
        // The unscaled screenshot is the counterpart of the scaled ones. Its light form holds
        // neither "dark" nor "scaled", so mustReadEveryPayload returns false for it.
        fixtures.push_back({themed("screenshot", theme), theme, kScreenText, window, 0, 1, 1280, 800});
        for (const auto& [factor, word] : kScalings) {
            fixtures.push_back({themed("screenshot" + word, theme), theme, kScreenText, window, 0, factor, 1280, 800});
        }
    }
    // Names here have no theme or scaling yet; the loop below adds both, so "qr-L-2px" becomes for
    // instance "qr-L-2px-scaled-150-light". Joining the notes and the link gives the densest QR
    // payload of the catalogue.
    const std::vector<std::pair<std::string, CodeSymbol>> smallCodes{
        {"qr-L-2px", qr(kNotes + " " + kLink, 2, QrLevel::low)},
        {"qr-H-2px", qr(kNotes, 2, QrLevel::high)},
        {"datamatrix-2px", dataMatrix(kLink, 2)},
        {"ean13-2px", ean13("4006381333931", 2)},
        {"code128-2px", code128("CVN-2024-000173", 2)},
    };
    for (const auto& [factor, word] : kScalings) {
        for (const auto theme : {Theme::light, Theme::dark}) {
            for (const auto& [name, code] : smallCodes) {
                fixtures.push_back({themed(name + word, theme), theme, {}, {code}, 0, factor});
            }
        }
    }
    return fixtures;
}

}  // namespace

std::vector<CodeFixture> codeFixtures() {
    std::vector<CodeFixture> fixtures;
    // The groups are listed in the order they appear in the result. Elements of a braced list are
    // const, so the fixtures are copied out of it and not moved.
    for (auto group : {singleCodes(), invertedCodes(), pages(), turnedCodes(), scaledScreens()}) {
        fixtures.insert(fixtures.end(), group.begin(), group.end());
    }
    return fixtures;
}

}  // namespace corvane::bench
