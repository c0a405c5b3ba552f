/*
 * Checks the count of object slots that a PDF's raw bytes lay claim to, found without opening the
 * document. Most inputs are fragments, each showing one form a claim can take or a lookalike that
 * must not count. The largest claim wins, and text without any gives 0. A complete document and
 * numbers too long for 64 bits round it off.
 */
#include "Corvane/helpers/PdfObjectSlots.h"

#include "tests/Corvane/helpers/PdfWriter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvane::helpers {
namespace {

using test::bytesOf;

struct ClaimCase {
    const char* name;
    std::string text;
    // A count of slots, not the highest object number: slots start at 0, so object 30000000 needs
    // 30,000,001 of them.
    std::int64_t expected;
};

// Lets a failure show the case's name. No name generator is passed to the suite, so these names
// may hold spaces.
void PrintTo(const ClaimCase& claim, std::ostream* out) { *out << claim.name; }

class PdfObjectSlotsClaimed : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(PdfObjectSlotsClaimed, AreTheLargestClaimInTheFile) {
    EXPECT_EQ(claimedPdfObjectSlots(bytesOf(GetParam().text)), GetParam().expected);
}

// A range or table section claims its first number plus its count: /Index [0 5 1000 20] gives 1000
// + 20 = 1020, which beats the /Size 6 beside it, and the section "10 2" gives 12. An object
// header claims its number plus one, so "99 0 obj" gives 100 even when split across lines. In a
// name, #69 and #65 stand for "i" and "e", so /S#69z#65 is /Size.
INSTANTIATE_TEST_SUITE_P(
    Claims, PdfObjectSlotsClaimed,
    ::testing::Values(ClaimCase{"nothing", "", 0}, ClaimCase{"plain text", "Size 500 Index [0 9] 12 objects", 0},
                      ClaimCase{"trailer size", "trailer\n<< /Size 30000001 /Root 1 0 R >>", 30'000'001},
                      ClaimCase{"the largest of several", "<< /Size 12 >> << /Size 40 >> << /Size 7 >>", 40},
                      ClaimCase{"size after a comment", "<< /Size % slots\n 77 >>", 77},
                      ClaimCase{"size with a sign and a fraction", "<< /Size +40.9 >>", 40},
                      ClaimCase{"size written with escapes", "<< /S#69z#65 500 >>", 500},
                      ClaimCase{"a longer name is another key", "<< /SizeX 500 /Sizes 600 >>", 0},
                      ClaimCase{"a function's size array", "<< /FunctionType 0 /Size [256] >>", 0},
                      ClaimCase{"index ranges", "<< /Type /XRef /Index [0 5 1000 20] /Size 6 >>", 1020},
                      ClaimCase{"table sections",
                                "xref\n0 2\n0000000000 65535 f \n0000000010 00000 n \n"
                                "10 2\n0000000030 00000 n \n0000000040 00000 f\r\ntrailer",
                                12},
                      ClaimCase{"table entries are not sections", "xref\n0 1\n0000099999 00000 f \n", 1},
                      ClaimCase{"startxref is no table", "startxref 2000000 3000000\n", 0},
                      ClaimCase{"object headers", "7 0 obj\nnull\nendobj\n30000000 0 obj null endobj", 30'000'001},
                      ClaimCase{"object header across lines", "1 0 obj\n99\r\n0\tobj", 100},
                      // Poppler's rebuilding of a damaged table takes these too.
                      ClaimCase{"a header running into a word", "12 0 objects", 13},
                      ClaimCase{"endobj is no header", "123 0 endobj", 0},
                      ClaimCase{"a header needs a generation", "123 obj", 0}));

TEST(PdfObjectSlots, OfAWrittenDocumentAreItsTableSize) {
    test::PdfWriter writer;
    writer.add("<< /Type /Catalog /Pages 2 0 R >>");
    writer.add("<< /Type /Pages /Kids [] /Count 0 >>");
    // Two objects and the free entry 0 make three; the table section, /Size and the header of
    // object 2 all agree on it.
    EXPECT_EQ(claimedPdfObjectSlots(writer.finish(1)), 3);
}

TEST(PdfObjectSlots, SaturateFarAboveAnyLimitInsteadOfOverflowing) {
    // The first and last numbers do not fit 64 bits at all. In the /Index range each number just
    // fits, but their sum does not.
    for (const char* text : {"/Size 99999999999999999999999999", "/Index [9223372036854775807 9223372036854775807]",
                             "99999999999999999999999 0 obj"}) {
        const auto claim = claimedPdfObjectSlots(bytesOf(text));
        // A sum that wrapped round would come out as -2 and pass under any limit. Only the lower
        // bound is checked, so the exact value returned on saturation is free to change.
        EXPECT_GT(claim, std::int64_t{1'000'000'000'000}) << text;
    }
}

}  // namespace
}  // namespace corvane::helpers
