/*
 * Builds a pasteboard from raw bytes and checks that it offers them under the one type their
 * content shows, or under none. Each case is asked about png, jpeg and pdf in turn, and both the
 * yes-or-no answer and the returned data must agree.
 */
#include "Corvane/pipeline/import/ImportPasteboard.h"

#include "tests/Corvane/helpers/PdfWriter.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvane::pipeline {
namespace {

struct ContentCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<ImportType> type;
};

class ImportPasteboardContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ImportPasteboardContent, IsTypedByWhatTheBytesAreNotByAName) {
    const auto pasteboard = ImportPasteboard::withContents(GetParam().bytes);
    for (const auto type : {ImportType::png, ImportType::jpeg, ImportType::pdf}) {
        const bool expected = GetParam().type == type;
        EXPECT_EQ(pasteboard.canReadItemConforming(type), expected);
        // Stops the test on a mismatch, so the dereference below is reached only with a pointer
        // that is not null.
        ASSERT_EQ(pasteboard.data(type) != nullptr, expected);
        if (expected) {
            EXPECT_EQ(*pasteboard.data(type), GetParam().bytes);
        }
    }
    // Bytes of no listed type count as empty: the TIFF case holds data, yet isEmpty() must be
    // true.
    EXPECT_EQ(pasteboard.isEmpty(), !GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ImportPasteboardContent,
    ::testing::Values(ContentCase{"Png", test::encodedImage(8, 8, "png"), ImportType::png},
                      ContentCase{"Jpeg", test::encodedImage(8, 8, "jpeg"), ImportType::jpeg},
                      ContentCase{"Pdf", test::pdfOf({{}}), ImportType::pdf},
                      ContentCase{"Tiff", test::encodedImage(8, 8, "tiff"), std::nullopt},
                      ContentCase{"Text", test::bytesOf("%PNG is not how a PNG starts"), std::nullopt},
                      ContentCase{"Empty", {}, std::nullopt}),
    test::CaseName());

}  // namespace
}  // namespace corvane::pipeline
