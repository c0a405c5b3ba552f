/*
 * Renders single PDF pages through the separate page program and checks each kind of outcome: PNG
 * data, a PdfPageNotRendered with its reason, or a CancellationError after a stop. Output from the
 * program is compared with that of PdfPages in this process, under the same rendering settings.
 * Tests that could hang run the call in std::async and wait with a limit. The slow document is
 * shared between the time limit and stop tests.
 */
#include "Corvane/helpers/RenderPdfPageApart.h"

#include "Corvane/helpers/PdfPages.h"
#include "platform/foundation/CancellationError.h"
#include "tests/Corvane/helpers/PdfWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <variant>

namespace corvane::helpers {
namespace {

using namespace std::chrono_literals;
using test::pdfOf;

// Far above what any page here needs: it only keeps a broken rendering from hanging the tests.
constexpr auto patience = 60s;

// The program as built, at a small resolution so that the pages are quick.
PdfPageProgram program(std::chrono::milliseconds timeLimit = 60s) {
    return {CORVANE_PDFPAGE_PROGRAM, timeLimit, {72, 1'000'000}};
}

// Several seconds of drawing for poppler on a fast machine, in a file of a few hundred kilobytes.
const std::vector<std::uint8_t>& bombDocument() {
    // Built once, on first use, and kept for the whole run, so the reference stays valid on the
    // threads that render it. Page 0 is quick and page 1 is the slow one.
    static const auto pdf = pdfOf({{612, 792, "0 0 0 rg 72 72 72 72 re f"},
                                   {612, 792, test::drawingBomb(2'000'000), 0, "<< >>", true}});
    return pdf;
}

TEST(RenderPdfPageApart, RendersThePageAsTheDocumentDoesInProcess) {
    const auto pdf = pdfOf({{612, 792, "0 0 0 rg 72 72 72 72 re f"}, {300, 200, "0 0 1 rg 0 0 100 100 re f"},
                            {0.1, 0.1, ""}});
    auto pages = std::get<PdfPages>(PdfPages::open(pdf, program().rendering));
    // The pages are asked for out of order, so a program that ignored the index would be noticed.
    for (int index : {1, 0, 2}) {
        SCOPED_TRACE(index);
        const auto rendered = renderPdfPageApart(pdf, index, program(), std::stop_token());
        // The reason is read only when the assertion fails, so std::get does not meet the wrong
        // alternative on success.
        ASSERT_TRUE(std::holds_alternative<PngData>(rendered)) << std::get<PdfPageNotRendered>(rendered).reason;
        EXPECT_EQ(std::get<PngData>(rendered), pages.render(index));
    }
    EXPECT_TRUE(std::get<PngData>(renderPdfPageApart(pdf, 2, program(), std::stop_token())).empty())
        << "a page without a pixel renders as empty data, as it does in process";
}

TEST(RenderPdfPageApart, APageThatDrawsPastTheTimeLimitIsEndedAndSaysWhy) {
    auto rendering = std::async(std::launch::async, [] {
        // The 300 ms given here come back as "0.3 s" in the reason checked below.
        return renderPdfPageApart(bombDocument(), 1, program(300ms), std::stop_token());
    });
    ASSERT_EQ(rendering.wait_for(patience), std::future_status::ready);
    const auto rendered = rendering.get();
    ASSERT_TRUE(std::holds_alternative<PdfPageNotRendered>(rendered));
    EXPECT_TRUE(std::get<PdfPageNotRendered>(rendered).outOfTime);
    EXPECT_EQ(std::get<PdfPageNotRendered>(rendered).reason, "its rendering took longer than 0.3 s");

    // The same document with the normal limit shows that the slow page alone was at fault, not the
    // file.
    EXPECT_TRUE(std::holds_alternative<PngData>(renderPdfPageApart(bombDocument(), 0, program(), std::stop_token())))
        << "the document's other pages render";
}

TEST(RenderPdfPageApart, AStopEndsThePageUnderWayAtOnce) {
    std::stop_source stop;
    // The thread reports true only for a CancellationError; a normal return, even one with a
    // failure reason, counts as false.
    auto rendering = std::async(std::launch::async, [token = stop.get_token()] {
        try {
            renderPdfPageApart(bombDocument(), 1, program(), token);
        } catch (const platform::CancellationError&) {
            return true;
        }
        return false;
    });
    // The rendering must still be running after half a second. If it had already finished, the
    // stop would interrupt nothing and the test would prove nothing.
    ASSERT_EQ(rendering.wait_for(500ms), std::future_status::timeout) << "the page draws until stopped";
    stop.request_stop();
    // A fraction of the page's own time: poppler itself never stops half-way.
    ASSERT_EQ(rendering.wait_for(2s), std::future_status::ready);
    EXPECT_TRUE(rendering.get()) << "a stopped page throws CancellationError";
}

TEST(RenderPdfPageApart, APageTheProgramCannotGiveIsNotRenderedWithItsReason) {
    const auto pdf = pdfOf({{612, 792, ""}});
    PdfPageProgram missing = program();
    missing.executable = "/nonexistent/corvane-pdfpage";
    const auto notStarted = renderPdfPageApart(pdf, 0, missing, std::stop_token());
    ASSERT_TRUE(std::holds_alternative<PdfPageNotRendered>(notStarted));
    // A program that fails to start is told apart from one that ran out of time by this flag, not
    // just by the text.
    EXPECT_FALSE(std::get<PdfPageNotRendered>(notStarted).outOfTime);
    const std::string& reason = std::get<PdfPageNotRendered>(notStarted).reason;
    // Only the beginning and end are fixed, leaving room for whatever the system error puts
    // between them.
    EXPECT_TRUE(reason.starts_with("corvane-pdfpage could not be started: ") &&
                reason.ends_with("No such file or directory"))
        << reason;

    // Here the program does start but cannot open the data, so the reason carries its exit status.
    const auto notAPdf = renderPdfPageApart(test::bytesOf("no PDF at all"), 0, program(), std::stop_token());
    ASSERT_TRUE(std::holds_alternative<PdfPageNotRendered>(notAPdf));
    EXPECT_EQ(std::get<PdfPageNotRendered>(notAPdf).reason, "corvane-pdfpage ended with status 1");
}

}  // namespace
}  // namespace corvane::helpers
