/*
 * Runs the page program once for one page, with the PDF as its input and the PNG as its output,
 * under limits on time and output size. The way the run ended is then sorted into page data or a
 * reason for the log. A stop request leaves as an exception, apart from both results.
 */
#include "Corvane/helpers/RenderPdfPageApart.h"

#include "platform/foundation/BoundedChildRun.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunningProgram.h"

#include <string_view>

namespace corvane::helpers {
namespace {

constexpr std::string_view kPageProgramName = "corvane-pdfpage";

// A PNG of the most pixels a page may have, however badly it compresses: three bytes a
// pixel, one a row, and room for the chunks around them.
std::size_t largestPng(const PdfRendering& rendering) {
    // At the default cap of 40,000,000 pixels this is 161,048,576 bytes. The fourth byte per pixel
    // more than covers the one byte per row, since a row has at least one pixel.
    return static_cast<std::size_t>(rendering.maximumPagePixels) * 4 + 1024 * 1024;
}

std::string secondsText(std::chrono::milliseconds time) {
    // Adding 50 rounds to the nearest tenth: 1250 ms becomes 13 tenths, "1.3 s", and 30,000 ms
    // becomes "30.0 s".
    const auto tenths = (time.count() + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

}  // namespace

PdfPageProgram PdfPageProgram::besideRunningProgram() {
    try {
        return {platform::runningProgramPath().parent_path() / kPageProgramName, kPdfPageTimeLimit, {}};
    } catch (const platform::Error&) {
        return {};
    }
}

std::variant<PngData, PdfPageNotRendered> renderPdfPageApart(std::span<const std::uint8_t> pdf, int index,
                                                             const PdfPageProgram& program,
                                                             const std::stop_token& stopToken) {
    platform::BoundedChildRun run;
    try {
        run = platform::runBoundedChild(program.executable, pdfPageArguments({index, program.rendering}), pdf,
                                        {program.timeLimit, largestPng(program.rendering)}, stopToken);
    } catch (const platform::CancellationError&) {
        // Cancellation must reach the caller as an exception; it is not a page that failed.
        throw;
    } catch (const platform::Error& error) {
        return PdfPageNotRendered{false, std::string(kPageProgramName) + " could not be started: " +
                                             error.localizedDescription()};
    }
    switch (run.ending) {
        case platform::BoundedChildRun::Ending::outOfTime:
            return PdfPageNotRendered{true, "its rendering took longer than " + secondsText(program.timeLimit)};
        case platform::BoundedChildRun::Ending::outputTooLarge:
            return PdfPageNotRendered{false, "its rendering was larger than any page may be"};
        case platform::BoundedChildRun::Ending::exited: break;
    }
    // The program exits with 0 even for a page it cannot render, so that case passes this test and
    // returns empty data. A wrong command line or a PDF it refuses ends here.
    if (run.exitStatus != 0) {
        return PdfPageNotRendered{false,
                                  std::string(kPageProgramName) + " ended with status " + std::to_string(run.exitStatus)};
    }
    // The output is a member of a local, which a plain return would copy.
    return std::move(run.output);
}

}  // namespace corvane::helpers
